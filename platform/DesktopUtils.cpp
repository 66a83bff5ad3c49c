#include "platform/DesktopUtils.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/PartFile.h"
#include "engine/PercentEncode.h"
#include "engine/PngCodec.h"
#include "engine/Settings.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. The spawned clipboard tools get this environment,
// which tells them the display to connect to.
extern char** environ;

namespace mivo {

namespace {

// Shared by the whole process and empty until SetClipboardWriter fills it; WriteClipboard takes
// empty as "use the system tools".
DesktopUtils::ClipboardWriter& ClipboardOverride() {
    static DesktopUtils::ClipboardWriter writer;
    return writer;
}

std::filesystem::path& MachineIdFile() {
    static std::filesystem::path file = "/etc/machine-id";
    return file;
}

// A file that cannot be opened gives the same empty text as an empty file, and the callers treat
// both as "no information".
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result is a view into the caller's text, which has to outlive it. For " ab\n" the first kept
// index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2. A text of blanks alone gives an
// empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// ---- SHA-256 (FIPS 180-4) -------------------------------------------------------------------

constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n has to lie between 1 and 31: with 0 the left shift would be by 32 bits, which is undefined for
// a 32-bit value. The rotations here run from 2 to 25.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Mixes one block of exactly 64 readable bytes into the running state h. Blocks have to be passed
// in message order, as each starts from the state the last one left.
void Compress(std::array<std::uint32_t, 8>& h, const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    // The bytes are read as big-endian words whatever the machine's own order: 61 62 63 80 becomes
    // 0x61626380.
    for (std::size_t i = 0; i < 16; ++i)
        w[i] = (std::uint32_t{block[4 * i]} << 24) | (std::uint32_t{block[4 * i + 1]} << 16) |
               (std::uint32_t{block[4 * i + 2]} << 8) | std::uint32_t{block[4 * i + 3]};
    // Each further word is built from words 2, 7, 15 and 16 places back, so the loop has to run
    // upwards from 16.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The eight variables move down one place, from the last to the first, so that none is
        // overwritten before it is copied. Both sums were taken before this, from the old values.
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The round results are added to the old state, not put in its place; the sums wrap at 32 bits
    // as the algorithm requires.
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

// ---- clipboard tools ------------------------------------------------------------------------

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // Without a further colon the length is npos, which takes the whole rest; the check below
        // then ends the loop after this last directory.
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty() && ::access((std::string(dir) + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

void ReapChildren(std::vector<pid_t>& children) {
    // With WNOHANG, waitpid returns 0 only while the child still runs. A finished child gives its
    // pid and an unknown one gives -1, and both leave the list.
    std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Runs a clipboard tool with an argument vector (never through a shell) and feeds it the text
// on its standard input. The tool forks to serve the clipboard, so it is reaped later instead
// of waited for.
bool RunClipboardTool(const std::vector<std::string>& argv, std::string_view text) {
    static std::vector<pid_t> children;
    ReapChildren(children);

    int pipeFds[2];
    // O_CLOEXEC keeps the tool from inheriting the pipe's write end; holding it, the tool would
    // never see the end of its own input. The copy made by adddup2 on standard input does not
    // carry the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array has to end with a null pointer. The other entries point into argv, which
    // outlives the spawn call.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    // posix_spawnp returns the error number itself, with 0 for success. The read end is already
    // closed on this side, so if the tool exits, a write fails instead of filling a pipe that
    // nobody reads.
    if (spawned != 0) {
        ::close(pipeFds[1]);
        return false;
    }

    // A tool that exits without reading would raise SIGPIPE and end the app; keep the signal
    // blocked while writing and swallow one that became pending.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool ok = true;
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text: if 65536 of 100000 bytes go through, the next
        // round sends the remaining 34464. An interrupted write is simply repeated.
        const ssize_t n = ::write(pipeFds[1], text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(pipeFds[1]);
    // The write end is closed by now, which is how the tool learns that the text is complete.
    // After a failure, a pending SIGPIPE has to be taken before the old mask returns, or it would
    // be delivered then; the zero timeout avoids waiting when there is none.
    if (!ok) {
        const timespec zero{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // The child is recorded even when writing failed, since it still has to be reaped. The result
    // says whether the whole text was written, not how the tool ended.
    children.push_back(pid);
    ReapChildren(children);
    return ok;
}

// What the user learns of a share: where the picture is, and what could not be done for them.
std::string ShareNotice(const std::filesystem::path& picture, bool opened, bool copied) {
    std::string text = LocalisedFormat("分享的图片在 {0}", LeftToRight(picture.string()));
    if (copied) {
        text += '\n';
        text += LocalisedText("路径已复制");
    }
    if (!opened) {
        text += '\n';
        text += LocalisedText("无法打开它的文件夹");
    }
    return text;
}

// A replacement writer has the final say, even when it fails. Wayland is tried before X11 because
// a Wayland session often sets DISPLAY too, for its X11 programs. A missing tool leads on to the
// next test, but once a tool was started its result is returned.
bool WriteClipboard(std::string_view text) {
    if (const auto& writer = ClipboardOverride())
        return writer(text);
    if (std::getenv("WAYLAND_DISPLAY") && OnPath("wl-copy"))
        return RunClipboardTool({"wl-copy"}, text);
    if (std::getenv("DISPLAY") && OnPath("xclip"))
        return RunClipboardTool({"xclip", "-selection", "clipboard"}, text);
    if (std::getenv("DISPLAY") && OnPath("xsel"))
        return RunClipboardTool({"xsel", "--clipboard", "--input"}, text);
    return false;
}

} // namespace

// Passing an empty writer brings the system tools back.
void DesktopUtils::SetClipboardWriter(ClipboardWriter writer) {
    ClipboardOverride() = std::move(writer);
}

void DesktopUtils::SetMachineIdFile(std::filesystem::path file) {
    // An empty path restores the default. Another path also switches off the second lookup in
    // GetDeviceID, so the id then depends on that file alone.
    MachineIdFile() = file.empty() ? std::filesystem::path("/etc/machine-id") : std::move(file);
}

void DesktopUtils::Clipboard(const std::string& title, const std::string& context) {
    if (!WriteClipboard(context))
        eng::Log("clipboard unavailable; " + (title.empty() ? std::string("text") : title) + ": " + context);
}

void DesktopUtils::SharePhoto(const std::string& content) {
    const auto picture = SharePicturePath();
    std::error_code ec;
    // The error code form does not throw: a path that cannot be examined counts as no picture.
    if (!std::filesystem::is_regular_file(picture, ec)) {
        eng::LogError("share: no picture to share at " + picture.string());
        return;
    }
    // The desktop has no share sheet: show the picture's folder, and hand over the path so the
    // user can paste it into whatever they share with. A short notice says so, and says when
    // the folder could not be shown, so that a share never passes without a sign.
    const bool opened = eng::Application::OpenURL(eng::Application::FileUrl(picture.parent_path()));
    // With the content "Hi" the clipboard gets two lines, "Hi" and the path; without content it
    // gets the path alone.
    const std::string text = content.empty() ? picture.string() : content + "\n" + picture.string();
    const bool copied = WriteClipboard(text);
    if (!copied)
        eng::Log("share: the picture to share is " + picture.string());
    Msg::ShowNotice(ShareNotice(picture, opened, copied));
}

void DesktopUtils::JumpAppStore() {
    const std::string url = eng::Settings::GetString("store.pageUrl");
    if (url.empty()) {
        eng::LogError("store page: the setting store.pageUrl is empty");
        return;
    }
    eng::Application::OpenURL(url);
}

void DesktopUtils::SendEmail(const std::string& email, const std::string& title, const std::string& content,
                             const std::string& error) {
    if (email.empty()) {
        eng::LogError("mail: no address to write to; " + error);
        return;
    }
    const std::string url = MailtoUrl(email, title, content);
    if (!eng::Application::HasUrlHandler(url)) {
        // What the phone would say in a toast: the user learns why nothing opens.
        eng::LogWarning("mail: no mail application is set up on this desktop");
        Msg::ShowNotice(error);
        return;
    }
    eng::Application::OpenURL(url);
}

void DesktopUtils::Fit() {
    fitPending_ = true;
}

void DesktopUtils::Update() {
    if (!fitPending_)
        return;
    // Cleared before the answer goes out, so a Fit made while the answer is handled is kept for
    // the next Update. Several calls to Fit before one Update get a single answer.
    fitPending_ = false;
    // A desktop window has no notch; answering like the native query keeps one start path.
    GetFitHeight("0|0|0");
}

void DesktopUtils::Init() {
    // Pictures a killed run was still writing into the album are never finished.
    eng::PartFile::RemoveLeftovers(eng::Application::AlbumPath());
}

std::string DesktopUtils::GetCountryCode() {
    // The order follows the locale rules, where LC_ALL overrides LC_MESSAGES and that overrides
    // LANG. The first variable that is not empty decides, even without a territory: LC_ALL=C gives
    // an empty code although LANG may be de_DE.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return TerritoryOf(value);
    }
    return {};
}

std::string DesktopUtils::RequestSign() {
    // Builds the string that AnalyseUtils::StartWithSign takes apart, so the key has to stay the
    // second field and the channel the third. Without a key the whole string is empty and
    // analytics do not start.
    const std::string key = eng::Settings::GetString("analytics.appKey");
    if (key.empty())
        return {};
    return "1|" + key + "|" + eng::Settings::GetString("analytics.channel", Channel);
}

void DesktopUtils::GetOSVersion() {
    // The description goes to the log only; the level that the app works with is the constant
    // passed below.
    const std::string description = OsDescription(ReadFile("/etc/os-release"));
    eng::Log("system: " + (description.empty() ? std::string("unknown Linux") : description));
    ResultOsVersion(std::to_string(DesktopApiLevel));
}

void DesktopUtils::ResultOsVersion(const std::string& version) {
    VersionNum_ = ParseApiLevel(version);
}

void DesktopUtils::SetVibrator(std::int64_t milliseconds, std::int32_t amplitude) {
    eng::Log("vibrate " + std::to_string(milliseconds) + " ms, amplitude " + std::to_string(amplitude));
}

void DesktopUtils::SetApplicationBrightnessTo(float value) {
    eng::Display::SetBrightness(value);
}

void DesktopUtils::SetBadger(int num) {
    badge_ = num;
}

void DesktopUtils::SetAbOpen(bool) {}

void DesktopUtils::JumpAppStoreUrl(const std::string& url) {
    eng::Application::OpenURL(url);
}

void DesktopUtils::ShareCancel(const std::string& value) {
    eng::Log("ShareCancel=" + value);
}

void DesktopUtils::ShareSuccess(const std::string& value) {
    eng::Log("ShareSuccess=" + value);
}

std::string DesktopUtils::GetDeviceID() {
    std::string id = DeviceIdFor(ReadFile(MachineIdFile()));
    // The second file is tried only while the default path is in use, so a replaced file that is
    // missing or empty gives an empty id.
    if (id.empty() && MachineIdFile() == "/etc/machine-id")
        id = DeviceIdFor(ReadFile("/var/lib/dbus/machine-id"));
    if (id.empty())
        eng::LogWarning("device id: no machine id on this system");
    return id;
}

void DesktopUtils::OpenAdsPaid(const std::string& value) {
    ReportNativeAdRevenue(value);
}

bool DesktopUtils::SaveImagesToPhoto(const eng::Texture& texture) {
    return SaveImagesToPhoto(eng::PngCodec::Encode(texture), AlbumFormat::Png);
}

bool DesktopUtils::SaveImagesToPhoto(std::span<const std::uint8_t> bytes, AlbumFormat format) {
    const auto file = WriteAlbumFile(eng::Application::AlbumPath(), TimeUtils::GetToNow(), bytes, format);
    if (!file)
        return false;
    lastAlbumFile_ = *file;
    eng::Log("album: saved " + file->string());
    return true;
}

void DesktopUtils::ShowStatusBar() {}

std::string DesktopUtils::MailtoUrl(std::string_view email, std::string_view subject, std::string_view body) {
    // The address keeps its "@" but nothing that could start the query or another header.
    std::string url = "mailto:" + eng::PercentEncode(email, "@+!$'*");
    // The first field that is present takes "?" and a later one "&": subject "Hi" and body "A"
    // give "?subject=Hi&body=A", the body alone "?body=A".
    std::string separator = "?";
    if (!subject.empty()) {
        url += separator + "subject=" + eng::PercentEncode(subject);
        separator = "&";
    }
    if (!body.empty())
        url += separator + "body=" + eng::PercentEncode(body);
    return url;
}

std::string DesktopUtils::DeviceIdFor(std::string_view machineId) {
    // The line break that usually ends the file must not enter the hash. A blank id returns empty,
    // because hashing the salt alone would give every such machine the same id. Changing the salt
    // or the trimming changes the ids of all machines.
    const std::string_view id = Trim(machineId);
    if (id.empty())
        return {};
    return Sha256Hex(std::string(DeviceIdSalt) + std::string(id));
}

std::string DesktopUtils::Sha256Hex(std::string_view bytes) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::vector<std::uint8_t> message(bytes.begin(), bytes.end());
    // The length in bits is taken before the padding is added, because it has to describe the
    // original bytes.
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    message.push_back(0x80);
    // Padding stops 8 bytes short of a full block to leave room for the length, written high byte
    // first. For 3 bytes that is 3 + 1 + 52 + 8 = 64, one block; 56 bytes no longer fit and grow
    // to 128, two blocks.
    while (message.size() % 64 != 56)
        message.push_back(0);
    for (int i = 7; i >= 0; --i)
        message.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    for (std::size_t offset = 0; offset < message.size(); offset += 64)
        Compress(h, message.data() + offset);

    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // Each word gives eight digits, highest four bits first, so the result has 64 characters.
    for (const std::uint32_t word : h)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += hex[(word >> shift) & 15];
    return out;
}

std::string DesktopUtils::TerritoryOf(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const auto underscore = locale.find('_');
    if (underscore == std::string_view::npos)
        return {};
    // "zh_CN.UTF-8" gives "CN" and "de_DE@euro" gives "DE". With neither a codeset nor a modifier,
    // the cut position is npos and the rest is kept whole.
    std::string_view territory = locale.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    std::string out;
    for (const char c : territory) {
        // The cast is needed because isalnum and toupper are undefined for negative char values.
        // One other character rejects the whole territory.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Two letters or three characters are accepted, so "es_419" gives "419" while "en_U" gives an
    // empty text.
    return out.size() >= 2 && out.size() <= 3 ? out : std::string();
}

std::string DesktopUtils::OsDescription(std::string_view osRelease) {
    std::string pretty, name, version;
    std::istringstream lines{std::string(osRelease)};
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key(Trim(std::string_view(line).substr(0, equals)));
        std::string value(Trim(std::string_view(line).substr(equals + 1)));
        // One matching pair of quotes is removed. The size check keeps a lone quote, which is its
        // own first and last character, from counting as a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "PRETTY_NAME")
            pretty = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION_ID")
            version = value;
    }
    // The ready-made name wins wherever it stands in the file, as all lines are read first.
    // Otherwise NAME=Linux and VERSION_ID="5" give "Linux 5", and either one alone is returned as
    // it is.
    if (!pretty.empty())
        return pretty;
    if (name.empty())
        return version;
    return version.empty() ? name : name + " " + version;
}

} // namespace mivo
