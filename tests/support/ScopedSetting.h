#pragma once

#include "engine/Settings.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace mivo::test {

/// Sets a text setting for as long as it lives and puts the earlier text back when it ends.
///
///     const ScopedSetting host("log.usageHost", server.Url("/"));
class ScopedSetting {
public:
    ScopedSetting(std::string key, const std::string& value)
        : key_(std::move(key)), saved_(eng::Settings::GetString(key_)) {
        eng::Settings::Set(key_, value);
    }
    ~ScopedSetting() { eng::Settings::Set(key_, saved_); }

    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string key_;
    std::string saved_;
};

} // namespace mivo::test
