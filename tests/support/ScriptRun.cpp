/*
 * Runs headless scripts and other programs for tests and keeps what they printed. In-process runs
 * go through RunHeadlessScript or RunHeadlessFile with the shared options, while RunBinary builds
 * a command line for RunProgram, which starts it through SpawnProgram, waits and reads the output
 * back from files. The constructor must make the run's folder first, since the options, the
 * command line and written scripts take their paths from it.
 */
#include "tests/support/ScriptRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace mivo::test {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that is missing or empty inserts nothing, so the result is then an empty string and
    // no error.
    text << in.rdbuf();
    return text.str();
}

} // namespace

ScriptRun::ScriptRun() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mivo-script-XXXXXX").string();
    // mkdtemp replaces the X's in place, so root_ can take the path only after the call has
    // succeeded.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder for the script run");
    root_ = pattern;
    std::filesystem::create_directories(Data());
    std::filesystem::create_directories(Shots());
    options.dataDir = Data();
    options.albumDir = Album();
    options.shotsDir = Shots();
}

ScriptRun::~ScriptRun() {
    // With the error code, a failed removal is reported there and does not throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

int ScriptRun::Run(std::string_view script, const std::string& name) {
    std::ostringstream out, err;
    const HeadlessResult result = RunHeadlessScript(script, name, options, out, err);
    out_ = out.str();
    err_ = err.str();
    shots_ = result.shots;
    return result.exitCode;
}

int ScriptRun::RunFile(const std::filesystem::path& script) {
    std::ostringstream out, err;
    const HeadlessResult result = RunHeadlessFile(script, options, out, err);
    out_ = out.str();
    err_ = err.str();
    shots_ = result.shots;
    return result.exitCode;
}

int ScriptRun::RunBinary(const std::filesystem::path& script, const std::vector<std::string>& extraArgs,
                         const std::vector<std::string>& extraEnv) {
    std::vector<std::string> argv{MIVO_BINARY, "--headless",  "--script", script.string(), "--data-dir",
                                  Data(),      "--album-dir", Album(),    "--shots",       Shots()};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    // A binary run yields no shot list, so the files of an earlier in-process run must not stay
    // visible in ShotFiles().
    shots_.clear();
    return RunProgram(argv, out_, err_, extraEnv);
}

std::filesystem::path ScriptRun::WriteScript(std::string_view text, const std::string& name) const {
    std::filesystem::path file = root_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::filesystem::path ScriptsDir() {
    return std::filesystem::path(MIVO_TEST_FIXTURES).parent_path() / "scripts";
}

int SpawnProgram(const std::vector<std::string>& argv, const std::filesystem::path& out,
                 const std::filesystem::path& err, OutputFiles mode, const std::vector<std::string>& extraEnv,
                 int& error) {
    // Set before the check so that an empty argv also leaves a reason; posix_spawnp's result
    // replaces it below.
    error = EINVAL;
    if (argv.empty())
        return -1;
    const int flags = O_WRONLY | O_CREAT | (mode == OutputFiles::Append ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), flags, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), flags, 0600);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The extra entries go first because getenv normally takes the first match: with LANG=C given
    // and LANG=de inherited, both are passed and the program sees C.
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e != nullptr; ++e)
        envStrings.emplace_back(*e);
    // Pointers are taken only once envStrings is complete, as its growth would move the strings.
    std::vector<char*> env;
    env.reserve(envStrings.size() + 1);
    for (std::string& entry : envStrings)
        env.push_back(entry.data());
    env.push_back(nullptr);

    pid_t pid = 0;
    error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int RunProgram(const std::vector<std::string>& argv, std::string& out, std::string& err,
               const std::vector<std::string>& extraEnv) {
    out.clear();
    err.clear();
    if (argv.empty())
        return -1;
    std::string folder = (std::filesystem::temp_directory_path() / "mivo-program-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        return -1;
    const std::string outFile = folder + "/out", errFile = folder + "/err";

    int error = 0;
    const int pid = SpawnProgram(argv, outFile, errFile, OutputFiles::Truncate, extraEnv, error);
    const int spawned = pid > 0 ? 0 : error;
    int status = -1;
    if (spawned == 0) {
        int waitStatus = 0;
        // A signal can interrupt the wait, which must then be repeated, or waitStatus would be
        // read before the child has ended.
        while (::waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
        // A program that exits with 3 gives 3; one killed by a signal has no exit status and gives
        // -1.
        status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    } else {
        err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    }
    out = ReadAll(outFile);
    // After a failed start err already holds the message, which the file's content must not
    // replace.
    if (spawned == 0)
        err = ReadAll(errFile);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}

} // namespace mivo::test
