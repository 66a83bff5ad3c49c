#pragma once

#include "sdk/RevenueSink.h"

#include <filesystem>

namespace sdk {

/// The desktop's revenue sink: every event is appended as one JSON line to "analytics.jsonl"
/// in the data folder, the file the usage analytics write too.
class RevenueSinkFile final : public RevenueSink {
public:
    /// Writes to `file`; by default "analytics.jsonl" in the app's data folder, looked up at
    /// each event so a data folder chosen later is honoured.
    explicit RevenueSinkFile(std::filesystem::path file = {});
    void LogEvent(std::string_view name, const std::vector<RevenueParam>& params) override;

private:
    std::filesystem::path file_;
};

} // namespace sdk
