#pragma once

#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

#include <string_view>

namespace mivo::fuzz {

/// An in-memory store made current and a data folder of the process's own, for harnesses of
/// readers of stored values. Set puts an input under a key, with the data folder emptied of
/// what the reader wrote for the input before (copies of unreadable values).
class StoredRecords {
public:
    StoredRecords() : store_(":memory:") {
        eng::KeyValueStore::SetCurrent(&store_);
        eng::Application::SetDataPath(Scratch() / "data");
    }

    void Set(std::string_view key, std::string_view value) {
        EmptyFolder(eng::Application::DataPath());
        store_.DeleteAll();
        store_.SetString(key, value);
    }

    eng::KeyValueStore& Store() { return store_; }

private:
    eng::KeyValueStore store_;
};

} // namespace mivo::fuzz
