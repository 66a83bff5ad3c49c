#pragma once

#include "app/HeadlessRunner.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::test {

/// Plays headless scripts for tests, in this process or through the mivo binary, each run with
/// folders of its own: <tmp>/mivo-script-XXXXXX/{data,album,shots}, removed on destruction.
///
///   mivo::test::ScriptRun run;
///   EXPECT_EQ(run.Run("wait-window MainWnd\nexpect-text MainWnd/_DescLab Pick a sex\n"), 0) << run.Err();
///   EXPECT_EQ(run.RunBinary(mivo::test::ScriptsDir() / "start.mivo"), 0) << run.Err();
///
/// Relative `shot` files land in Shots(); `expect-file data:...` and `album:...` look in Data()
/// and Album(). Several runs of one ScriptRun share the folders, as restarts of the app would.
class ScriptRun {
public:
    ScriptRun();
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    /// Options of the in-process runs; the folders are filled in by the constructor.
    HeadlessOptions options;

    /// Plays a script's text in this process; returns the exit status (0 passed, 1 failed,
    /// 2 does not parse). `name` names the script in messages.
    int Run(std::string_view script, const std::string& name = "test.mivo");
    /// Plays a script file in this process.
    int RunFile(const std::filesystem::path& script);
    /// Plays a script file through the mivo binary: mivo --headless --script FILE with the
    /// folders of this run, then `extraArgs`; `extraEnv` ("NAME=value") is laid over the
    /// environment.
    int RunBinary(const std::filesystem::path& script, const std::vector<std::string>& extraArgs = {},
                  const std::vector<std::string>& extraEnv = {});

    /// Writes a script into this run's folder and returns its path (for RunBinary).
    std::filesystem::path WriteScript(std::string_view text, const std::string& name = "test.mivo") const;

    /// What the last run printed on standard output and on standard error.
    const std::string& Out() const { return out_; }
    const std::string& Err() const { return err_; }
    /// The PNG files the last in-process run's shots wrote.
    const std::vector<std::filesystem::path>& ShotFiles() const { return shots_; }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Data() const { return root_ / "data"; }
    std::filesystem::path Album() const { return root_ / "album"; }
    std::filesystem::path Shots() const { return root_ / "shots"; }

private:
    std::filesystem::path root_;
    std::string out_;
    std::string err_;
    std::vector<std::filesystem::path> shots_;
};

/// The folder of the end-to-end scripts, tests/scripts.
std::filesystem::path ScriptsDir();

/// How a spawned program's output files are opened.
enum class OutputFiles { Truncate, Append };

/// Starts a program (no shell) with standard input from /dev/null, standard output and error
/// into the two files, and extra environment entries ("NAME=value") before the inherited ones.
/// Returns its process id, or -1 with `error` set to the errno of the failure.
int SpawnProgram(const std::vector<std::string>& argv, const std::filesystem::path& out,
                 const std::filesystem::path& err, OutputFiles mode, const std::vector<std::string>& extraEnv,
                 int& error);

/// Runs a program (no shell) with extra environment entries ("NAME=value"), collecting its
/// standard output and error; returns its exit status, or -1 when it could not be started or
/// did not exit normally.
int RunProgram(const std::vector<std::string>& argv, std::string& out, std::string& err,
               const std::vector<std::string>& extraEnv = {});

} // namespace mivo::test
