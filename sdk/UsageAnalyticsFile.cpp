/*
 * Turns each analytics call into a JSON object with a time and a kind, adds the members of that
 * kind and passes it to Write. Lines are built even before Start has run and are then dropped in
 * Write, which keeps the started check in one place.
 */
#include "sdk/UsageAnalyticsFile.h"

#include "engine/Json.h"
#include "sdk/AnalyticsLines.h"

#include <utility>

namespace sdk {

namespace {

constexpr std::string_view WriteFailed = "统计事件写入失败: ";

// Every line starts with its time and kind; the members after them depend on the kind.
eng::Json Line(std::string_view kind) {
    return {{"time", AnalyticsTime()}, {"kind", kind}};
}

} // namespace

UsageAnalyticsFile::UsageAnalyticsFile(std::filesystem::path file) : file_(std::move(file)) {}

void UsageAnalyticsFile::Start(std::string_view appKey, std::string_view channel) {
    appKey_ = appKey;
    channel_ = channel;
    // Must be set before Write is called below, or the start line itself would be dropped.
    started_ = true;
    eng::Json line = Line("start");
    line["channel"] = channel_;
    Write(line);
}

void UsageAnalyticsFile::Event(std::string_view name, std::string_view label) {
    eng::Json line = Line("event");
    line["event"] = name;
    line["label"] = label;
    Write(line);
}

void UsageAnalyticsFile::Event(std::string_view name, const AnalyticsAttributes& attributes) {
    eng::Json values = eng::Json::object();
    // The list becomes the members of one object, so a repeated key keeps its last value.
    for (const auto& [key, value] : attributes)
        values[key] = value;
    eng::Json line = Line("event");
    line["event"] = name;
    line["attributes"] = std::move(values);
    Write(line);
}

void UsageAnalyticsFile::Write(const eng::Json& line) const {
    if (started_)
        AppendAnalyticsLine(AnalyticsFile(file_), line, WriteFailed);
}

// The stage goes into "event" beside the fixed kind: FinishLevel("12") gives kind "level", event
// "finish", level "12".
void UsageAnalyticsFile::Level(std::string_view what, std::string_view level) {
    eng::Json line = Line("level");
    line["event"] = what;
    line["level"] = level;
    Write(line);
}

void UsageAnalyticsFile::StartLevel(std::string_view level) {
    Level("start", level);
}

void UsageAnalyticsFile::FinishLevel(std::string_view level) {
    Level("finish", level);
}

void UsageAnalyticsFile::FailLevel(std::string_view level) {
    Level("fail", level);
}

// Amount and unit price are stored apart: 3 items at 2.5 give 3 and 2.5, not 7.5.
void UsageAnalyticsFile::Use(std::string_view item, int amount, double price) {
    eng::Json line = Line("use");
    line["item"] = item;
    line["amount"] = amount;
    line["price"] = price;
    Write(line);
}

} // namespace sdk
