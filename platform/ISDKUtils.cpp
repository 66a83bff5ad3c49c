/*
 * Holds the platform-neutral half of the device bridge: native answers arrive as text in OnCall,
 * are split at "|" and parsed strictly, and then start the screen or report ad revenue. A
 * malformed number becomes a fallback value or a logged error, never a partly read one. The file
 * also fills text templates and writes album pictures through a temporary file, so that a finished
 * name appears only after a complete write.
 */
#include "platform/ISDKUtils.h"

#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/PartFile.h"
#include "platform/SDKUtils.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace mivo {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // A non-blank character is known to exist here, so this search cannot fail.
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

// Returns true only when every step down to the close succeeded. The "x" mode makes the open fail
// if the file already exists, so nothing is overwritten.
bool WriteWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (!out)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Each call stands before "&& ok" so that it runs even after an earlier failure; otherwise a
    // failed write would skip fclose and leak the handle.
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

} // namespace

// "0|0|88" gives 88. A height that is missing, unparsable or outside int gives 0, and the screen
// is still started, because the app waits for no second answer here.
void ISDKUtils::GetFitHeight(const std::string& str) {
    const auto fields = SplitFields(str);
    int fit = 0;
    // A short answer carries no height; it counts like one that does not parse.
    if (fields.size() >= 3) {
        const auto parsed = ParseInteger(fields[2]);
        if (parsed && *parsed >= std::numeric_limits<int>::min() &&
            *parsed <= std::numeric_limits<int>::max())
            fit = static_cast<int>(*parsed);
    }
    eng::Log("高度适配:" + str);
    InitScreen(fit);
}

void ISDKUtils::InitScreen(int fit) {
    if (isInitScreen)
        return;
    // Set before the call goes out, so a handler that gets back here cannot send the message
    // twice. Later answers with another height are ignored too.
    isInitScreen = true;
    const std::vector<int> value{eng::Display::Width(), eng::Display::Height(), fit};
    if (Owner().SendCall("GameMain", value) == 0)
        eng::LogError("\"GameMain\" reached no component of \"" + Owner().Name() + "\"");
}

bool ISDKUtils::OnCall(std::string_view name, const eng::CallArg& arg) {
    const auto* text = std::get_if<std::string>(&arg);
    // An argument that is not text is handled as an empty answer.
    const std::string argument = text ? *text : std::string();
    if (name == "ResultOsVersion") {
        ResultOsVersion(argument);
        return true;
    }
    if (name == "GetFitHeight") {
        GetFitHeight(argument);
        return true;
    }
    if (name == "OpenAdsPaid") {
        OpenAdsPaid(argument);
        return true;
    }
    return false;
}

void ISDKUtils::OnDestroy() {
    // Clears the pointer only if it still names this object, so destroying an old bridge does not
    // unpublish a newer one.
    if (SDKUtils::inst == this)
        SDKUtils::inst = nullptr;
}

// Empty fields are kept so that positions stay fixed: "a||b" gives "a", "" and "b", and "a|" gives
// "a" and "".
std::vector<std::string> ISDKUtils::SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

std::optional<std::int64_t> ISDKUtils::ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a minus sign but no plus, so the plus is removed by hand; the check
    // below then refuses "+-5".
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow is refused, and so is trailing text: "12ms" gives nullopt, not 12.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::function<void(double, const std::string&, const std::string&)> ISDKUtils::AdRevenueReport;

// " 34\n" gives 34, while "14.0" gives 0.
int ISDKUtils::ParseApiLevel(std::string_view text) {
    const auto parsed = ParseInteger(text);
    if (!parsed || *parsed < std::numeric_limits<int>::min() || *parsed > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(*parsed);
}

std::string ISDKUtils::PickDeviceId(std::string_view answer) {
    if (answer.empty())
        return {};
    // Missing fields count as empty ones, so a short answer never reads past its end.
    const auto fields = SplitFields(answer);
    // "|b|c" gives "b"; a fourth field is never looked at.
    for (std::size_t i = 0; i < fields.size() && i < 3; ++i)
        if (!fields[i].empty())
            return fields[i];
    return {};
}

// With the arguments "a" and "b", "{1} of {0}" becomes "b of a". Inserted text is not scanned
// again, so braces inside an argument stay as they are.
std::string ISDKUtils::FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            const auto close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                const auto index = ParseInteger(pattern.substr(i + 1, close - i - 1));
                // ParseInteger also accepts blanks and signs, so this check keeps "{ 1 }" and
                // "{+1}" as literal text.
                const bool digitsOnly =
                    pattern.substr(i + 1, close - i - 1).find_first_not_of("0123456789") ==
                    std::string_view::npos;
                if (digitsOnly && index && *index >= 0 && static_cast<std::size_t>(*index) < args.size()) {
                    out += *(args.begin() + *index);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied when no placeholder matches, so a brace followed by a real
        // placeholder still works: "{{0}" keeps the first brace and fills the rest.
        out += pattern[i++];
    }
    return out;
}

void ISDKUtils::ReportNativeAdRevenue(const std::string& value) {
    const auto fields = SplitFields(value);
    // The field count is checked first, which makes fields[1] and fields[2] valid below.
    const auto micros = fields.size() >= 3 ? ParseInteger(fields[0]) : std::nullopt;
    if (!micros) {
        eng::LogError("OpenAdsPaid: malformed revenue answer \"" + value + "\"");
        return;
    }
    if (!AdRevenueReport)
        return;
    // Micros are millionths of a currency unit: "2500000|USD|x" reports 2.5, "USD" and "x".
    AdRevenueReport(static_cast<double>(*micros) / 1000000.0, fields[1], fields[2]);
}

std::filesystem::path ISDKUtils::SharePicturePath() {
    return eng::Application::DataPath() / "share.png";
}

std::optional<std::filesystem::path> ISDKUtils::WriteAlbumFile(const std::filesystem::path& folder,
                                                               const std::string& stem,
                                                               std::span<const std::uint8_t> bytes,
                                                               AlbumFormat format) {
    // Checked before the folder is touched, so an empty picture leaves nothing on disk.
    if (bytes.empty()) {
        eng::LogError("album picture not saved: the picture could not be encoded");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        eng::LogError("album picture not saved: cannot create " + folder.string() + ": " + ec.message());
        return std::nullopt;
    }
    // Names come from a clock with one-second steps and a 12-hour hour field, so two saves can
    // ask for the same name; the later one gets a numbered name instead of replacing a picture.
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        const char* extension = format == AlbumFormat::Svg ? ".svg" : ".png";
        target = folder / (n == 1 ? stem + extension : stem + " (" + std::to_string(n) + ")" + extension);
        if (!std::filesystem::exists(target, ec))
            break;
        // Tested after the lookup, so the name numbered 1000 is still tried before giving up.
        if (n == 1000) {
            eng::LogError("album picture not saved: no free name for " + stem + " in " + folder.string());
            return std::nullopt;
        }
    }
    const auto temp = eng::PartFile::For(target);
    if (!WriteWhole(temp, bytes)) {
        // Read before the clean-up below, which may change errno.
        const std::string reason = ErrnoText();
        std::filesystem::remove(temp, ec);
        eng::LogError("album picture not saved: cannot write into " + folder.string() + ": " + reason);
        return std::nullopt;
    }
    // The target name appears only now, with the content already flushed and synced, so a reader
    // never finds half a picture under it.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        // Logged before the removal, because that call reuses ec and would overwrite the reason.
        eng::LogError("album picture not saved: cannot rename into " + target.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return std::nullopt;
    }
    return target;
}

} // namespace mivo
