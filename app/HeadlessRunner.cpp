#include "app/HeadlessRunner.h"

#include "app/AppRuntime.h"
#include "app/RecordedDesktop.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderTarget.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace mivo {

namespace {

class HeadlessHost final : public ScriptHost {
public:
    explicit HeadlessHost(AppRuntime& runtime) : runtime_(runtime) {}
    AppRuntime& Runtime() override { return runtime_; }
    void Frame(std::chrono::milliseconds step) override { runtime_.Step(step); }
    eng::Texture Shot() override { return eng::RenderTarget::Screen().ToTexture(); }

private:
    AppRuntime& runtime_;
};

// The app's warnings and errors, on the run's error stream; the rest goes to the log file.
class LogEcho {
public:
    explicit LogEcho(std::ostream& err) {
        eng::LogStream::SetQuiet(true);
        listener_ = eng::LogStream::AddListener(
            [&err](std::string_view message, std::string_view, eng::LogKind kind) {
                const char* label = nullptr;
                switch (kind) {
                case eng::LogKind::Error:
                    label = "error";
                    break;
                case eng::LogKind::Assert:
                    label = "assertion";
                    break;
                case eng::LogKind::Exception:
                    label = "exception";
                    break;
                case eng::LogKind::Warning:
                    label = "warning";
                    break;
                case eng::LogKind::Log:
                    return;
                }
                err << "mivo: " << label << ": " << message << "\n";
            });
    }

private:
    eng::Connection listener_;
};

// A fresh folder for what a run writes when it was given no folder of its own.
class RunFolder {
public:
    std::filesystem::path Create(std::ostream& err) {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivo-run-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            err << "mivo: cannot create a temporary folder for the run\n";
            return {};
        }
        root_ = pattern;
        return root_;
    }
    const std::filesystem::path& Root() const { return root_; }
    void Remove() {
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
        root_.clear();
    }

private:
    std::filesystem::path root_;
};

} // namespace

namespace {

// Far more than any script a person writes; a larger file is not a script.
constexpr std::size_t MaxScriptBytes = std::size_t{1024} * 1024;

// A file descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// What a file that is not a regular file is, for the message.
const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Reads a script whole. Only a regular file of at most MaxScriptBytes is read: a device such as
// /dev/zero never ends, and a named pipe may wait for a writer forever. The file is opened
// without waiting and looked at through its descriptor, so that what is checked is what is read.
std::optional<std::string> ReadText(const std::filesystem::path& file, std::ostream& err) {
    const auto refuse = [&](std::string_view why) {
        err << fmt::format("mivo: cannot read the script {}{}\n", file.string(), why);
        return std::nullopt;
    };
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0)
        return refuse("");
    if (!S_ISREG(info.st_mode))
        return refuse(fmt::format(": it is {}, not a file", KindOfFile(info.st_mode)));
    std::string text;
    std::array<char, std::size_t{64} * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse("");
        if (got == 0)
            return text;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        // Checked on what was read, not on the size given beforehand: the file may still grow.
        if (text.size() > MaxScriptBytes)
            return refuse(": it is larger than 1 MB (1048576 bytes), too large for a script");
    }
}

bool ReportErrors(const ParsedScript& script, const std::string& name, std::ostream& err) {
    if (script.Ok())
        return false;
    for (const ScriptError& error : script.errors)
        err << fmt::format("{}:{}: {}\n", name, error.line, error.message);
    err << fmt::format("mivo: {} does not parse; nothing was run\n", name);
    return true;
}

} // namespace

std::optional<ParsedScript> LoadScriptFile(const std::filesystem::path& script, std::ostream& err) {
    const auto text = ReadText(script, err);
    if (!text)
        return std::nullopt;
    ParsedScript parsed = ParseScript(*text);
    if (ReportErrors(parsed, script.filename().string(), err))
        return std::nullopt;
    return parsed;
}

HeadlessResult RunHeadlessFile(const std::filesystem::path& script, const HeadlessOptions& options,
                               std::ostream& out, std::ostream& err) {
    const auto text = ReadText(script, err);
    if (!text)
        return {};
    return RunHeadlessScript(*text, script.filename().string(), options, out, err);
}

HeadlessResult RunHeadlessScript(std::string_view text, const std::string& name,
                                 const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    HeadlessResult result;
    const ParsedScript script = ParseScript(text);
    if (ReportErrors(script, name, err)) {
        result.exitCode = ScriptUnusable;
        return result;
    }

    AppConfig config;
    config.width = options.width;
    config.height = options.height;
    config.dataDir = options.dataDir;
    config.albumDir = options.albumDir;
    config.settingsFile = options.settingsFile;
    config.ads = options.ads;
    config.component = options.component;
    config.faceFile = options.faceFile;
    config.audio = eng::AudioOutput::Silent;

    // A script never writes into the user's real data folder or album unless told to.
    RunFolder folder;
    if (config.dataDir.empty() || config.albumDir.empty()) {
        const std::filesystem::path root = folder.Create(err);
        if (root.empty())
            return result;
        std::error_code ec;
        if (config.dataDir.empty()) {
            config.dataDir = root / "data";
            std::filesystem::create_directories(config.dataDir, ec);
        }
        if (config.albumDir.empty())
            config.albumDir = root / "album";
    }

    {
        LogEcho echo(err);
        RecordedDesktop desktop(out);
        // Scripted runs repeat exactly: the same random choices every time.
        eng::Random::InitState(1);
        AppRuntime runtime(config, std::make_unique<eng::ManualClock>());
        HeadlessHost host(runtime);
        ScriptRunOptions runOptions;
        runOptions.scriptName = name;
        runOptions.shotsDir = options.shotsDir;
        ScriptRunner runner(host, runOptions, out, err);
        result.exitCode = runner.Run(script.commands);
        result.shots = runner.Shots();
        result.desktopEffects = desktop.Effects();
        if (result.exitCode == ScriptPassed)
            out << fmt::format("{}: passed ({} ms of app time)\n", name, runner.ElapsedMs());
    }

    if (!folder.Root().empty()) {
        if (result.exitCode == ScriptPassed)
            folder.Remove();
        else
            err << fmt::format("mivo: the run's data folder and log are kept in {}\n",
                               folder.Root().string());
    }
    return result;
}

} // namespace mivo
