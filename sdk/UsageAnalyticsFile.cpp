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
    started_ = true;
    eng::Json line = Line("start");
    line["channel"] = channel_;
    AppendAnalyticsLine(AnalyticsFile(file_), line, WriteFailed);
}

void UsageAnalyticsFile::Event(std::string_view name, std::string_view label) {
    if (!started_)
        return;
    eng::Json line = Line("event");
    line["event"] = name;
    line["label"] = label;
    AppendAnalyticsLine(AnalyticsFile(file_), line, WriteFailed);
}

void UsageAnalyticsFile::Event(std::string_view name, const AnalyticsAttributes& attributes) {
    if (!started_)
        return;
    eng::Json values = eng::Json::object();
    for (const auto& [key, value] : attributes)
        values[key] = value;
    eng::Json line = Line("event");
    line["event"] = name;
    line["attributes"] = std::move(values);
    AppendAnalyticsLine(AnalyticsFile(file_), line, WriteFailed);
}

void UsageAnalyticsFile::Level(std::string_view what, std::string_view level) {
    if (!started_)
        return;
    eng::Json line = Line("level");
    line["event"] = what;
    line["level"] = level;
    AppendAnalyticsLine(AnalyticsFile(file_), line, WriteFailed);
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

void UsageAnalyticsFile::Use(std::string_view item, int amount, double price) {
    if (!started_)
        return;
    eng::Json line = Line("use");
    line["item"] = item;
    line["amount"] = amount;
    line["price"] = price;
    AppendAnalyticsLine(AnalyticsFile(file_), line, WriteFailed);
}

} // namespace sdk
