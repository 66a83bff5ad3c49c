/*
 * Picks the analytics file, takes wall-clock timestamps in milliseconds and appends JSON records,
 * reopening the file for each record.
 */
#include "sdk/AnalyticsLines.h"

#include "engine/Application.h"
#include "engine/Log.h"

#include <chrono>
#include <fstream>
#include <string>
#include <system_error>

namespace sdk {

std::filesystem::path AnalyticsFile(const std::filesystem::path& file) {
    return file.empty() ? eng::Application::DataPath() / AnalyticsFileName : file;
}

std::int64_t AnalyticsTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

bool AppendAnalyticsLine(const std::filesystem::path& file, const eng::Json& line, std::string_view what) {
    std::error_code ec;
    // A bare file name has no parent to create. A failed creation is not reported here; it shows
    // when the stream cannot open.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    const std::string text = eng::DumpJson(line) + "\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushes first, so that the test below also sees errors of the buffered write.
    out.flush();
    if (out)
        return true;
    eng::LogError(std::string(what) + file.string());
    return false;
}

} // namespace sdk
