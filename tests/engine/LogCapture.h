#pragma once

#include "engine/Connection.h"
#include "engine/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace mivo::test {

/// Collects what is written to the log stream while alive, and keeps standard error quiet.
class LogCapture {
public:
    LogCapture() {
        eng::LogStream::SetQuiet(true);
        listener_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                messages.emplace_back(kind, std::string(message));
            });
    }
    ~LogCapture() {
        listener_.Disconnect();
        eng::LogStream::SetQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// How many messages of this kind arrived.
    int Count(eng::LogKind kind) const {
        int n = 0;
        for (const auto& m : messages)
            n += m.first == kind;
        return n;
    }

    std::vector<std::pair<eng::LogKind, std::string>> messages;

private:
    eng::Connection listener_;
};

} // namespace mivo::test
