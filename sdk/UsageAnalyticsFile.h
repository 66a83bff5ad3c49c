#pragma once

#include "engine/Json.h"
#include "sdk/UsageAnalytics.h"

#include <filesystem>
#include <string>

namespace sdk {

/// The desktop's analytics service: once started, every event is appended as one JSON line to
/// "analytics.jsonl" in the data folder, beside the ad revenue lines (docs/analytics.md gives
/// the line format). The app key stays in memory; it is no business of the file.
class UsageAnalyticsFile final : public UsageAnalytics {
public:
    /// Writes to `file`; by default "analytics.jsonl" in the app's data folder, looked up at
    /// each event so a data folder chosen later is honoured.
    explicit UsageAnalyticsFile(std::filesystem::path file = {});

    void Start(std::string_view appKey, std::string_view channel) override;
    bool Started() const override { return started_; }
    void Event(std::string_view name, std::string_view label) override;
    void Event(std::string_view name, const AnalyticsAttributes& attributes) override;
    void StartLevel(std::string_view level) override;
    void FinishLevel(std::string_view level) override;
    void FailLevel(std::string_view level) override;
    void Use(std::string_view item, int amount, double price) override;

    /// The app key and channel it was started with.
    const std::string& AppKey() const { return appKey_; }
    const std::string& Channel() const { return channel_; }

private:
    void Level(std::string_view what, std::string_view level);
    // Appends a line once started; before that the service ignores what it is sent.
    void Write(const eng::Json& line) const;

    std::filesystem::path file_;
    std::string appKey_;
    std::string channel_;
    bool started_ = false;
};

} // namespace sdk
