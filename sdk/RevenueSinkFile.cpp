/*
 * Turns a revenue event into one JSON object with time, kind, name and parameters, and hands it to
 * the shared analytics line writer.
 */
#include "sdk/RevenueSinkFile.h"

#include "engine/Json.h"
#include "sdk/AnalyticsLines.h"

#include <utility>

namespace sdk {

RevenueSinkFile::RevenueSinkFile(std::filesystem::path file) : file_(std::move(file)) {}

void RevenueSinkFile::LogEvent(std::string_view name, const std::vector<RevenueParam>& params) {
    eng::Json paramsJson = eng::Json::object();
    // Visiting the variant keeps numbers as JSON numbers and texts as JSON strings; a repeated
    // name overwrites the earlier value.
    for (const auto& param : params)
        std::visit([&](const auto& v) { paramsJson[param.name] = v; }, param.value);
    const eng::Json line = {
        {"time", AnalyticsTime()},
        {"kind", "revenue"},
        {"event", std::string(name)},
        {"params", std::move(paramsJson)},
    };
    AppendAnalyticsLine(AnalyticsFile(file_), line, "收入事件写入失败: ");
}

} // namespace sdk
