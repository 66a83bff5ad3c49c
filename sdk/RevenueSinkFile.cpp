#include "sdk/RevenueSinkFile.h"

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <utility>

namespace sdk {

RevenueSinkFile::RevenueSinkFile(std::filesystem::path file) : file_(std::move(file)) {}

void RevenueSinkFile::LogEvent(std::string_view name, const std::vector<RevenueParam>& params) {
    eng::Json paramsJson = eng::Json::object();
    for (const auto& param : params)
        std::visit([&](const auto& v) { paramsJson[param.name] = v; }, param.value);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    eng::Json line = {
        {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
        {"kind", "revenue"},
        {"event", std::string(name)},
        {"params", std::move(paramsJson)},
    };

    const std::filesystem::path file = file_.empty() ? eng::Application::DataPath() / FileName : file_;
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    // One write per line keeps a line whole even when other writers append to the same file.
    const std::string text = line.dump() + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out)
        eng::LogError("收入事件写入失败: " + file.string());
}

} // namespace sdk
