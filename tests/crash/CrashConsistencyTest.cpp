// The real binary, killed at random moments while it makes, saves, exports and shares faces and
// changes settings, and started again on the same data folder each time; and the same on a disk
// that is full. What must hold after every kill: the store opens and is intact, the saved faces
// read whole, every face but the one in flight is listed with its thumbnail, unfinished files do
// not pile up, and settings lose at most their last second.
//
// By its nature this test kills processes at moments of the wall clock; what it checks does not
// depend on them. MIVO_CRASH_KILLS sets the number of kills (50), MIVO_CRASH_SEED the seed of the
// moments (a new one each run, printed).

#include "engine/Json.h"
#include "face/SaveInfo.h"
#include "tests/support/ScriptRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace mivo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view ScriptName = "crash.mivo";
constexpr std::string_view VibratorKey = "OpenVibrator";
// Independent data folders killed side by side, so that the kills take a third of the time.
constexpr int Chains = 3;
// A run that has not come as far as it was to be killed within this is stuck.
constexpr auto RunLimit = 120s;

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::atoi(text) : fallback;
}

std::string ReadAll(const fs::path& file, std::uintmax_t from = 0) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// What a step of the script does, as far as the checks care.
enum class Step : std::uint8_t { Other, SaveTapped, FaceStored, Exported, SettingChanged };

// The script a run plays: the start, then rounds of making, saving, exporting and sharing a face
// and changing two settings, more than any run lives to finish. Each round's setting is a
// number of its own (the vibration switch takes any), so that a stored value says which change
// reached the disk.
struct LoopScript {
    std::string text;
    std::map<int, Step> steps;
    std::map<int, int> settingOf;

    explicit LoopScript(int settingBase) {
        int line = 0;
        const auto add = [&](const std::string& command, Step step = Step::Other) {
            text += command + "\n";
            steps[++line] = step;
        };
        add("size 180x390");
        add("ads none");
        add("wait-window MainWnd");
        for (int round = 0; round < 100; ++round) {
            add(round % 2 == 0 ? "tap MainWnd/_MaleBtn" : "tap MainWnd/_FemaleBtn");
            add("wait-window GameWnd");
            add("wait 400");
            add(fmt::format("tap GameWnd/_Bottom/_List/#{}", 1 + round % 3));
            add("wait 50");
            add("tap GameWnd/_SaveBtn", Step::SaveTapped);
            add("wait-window SaveWnd");
            // The save window opens once the face is in the store.
            add("tap SaveWnd/_Bottom/_ExportBtn", Step::FaceStored);
            add("wait-window SaveSuccessWnd");
            add("tap SaveSuccessWnd/_BtmPanel/_CloseBtn", Step::Exported);
            add("wait-window SaveWnd");
            add("tap SaveWnd/_Bottom/_ShareBtn");
            add("wait 50");
            add("tap SaveWnd/_HomeBtn");
            add("wait-window MainWnd");
            add(fmt::format("send OpenVibrator {}", settingBase + round), Step::SettingChanged);
            settingOf[line] = settingBase + round;
            add("send SwitchSoundStatus 0");
            add("wait 1100");
        }
    }
};

// One line of the run's trace in the log: the script line that began, at its app time.
struct Traced {
    int line = 0;
    long long ms = 0;
};

std::vector<Traced> TraceOf(std::string_view log) {
    std::vector<Traced> trace;
    const std::string mark = fmt::format("script {}:", ScriptName);
    for (std::size_t at = log.find(mark); at != std::string_view::npos; at = log.find(mark, at + 1)) {
        Traced t;
        if (std::sscanf(std::string(log.substr(at + mark.size(), 40)).c_str(), "%d at %lld ms", &t.line,
                        &t.ms) == 2)
            trace.push_back(t);
    }
    return trace;
}

// A spawned mivo, its output into files; killed (or reaped) at the end at the latest.
class Child {
public:
    Child(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
        int error = 0;
        pid_ = SpawnProgram(argv, out, err, OutputFiles::Append, {}, error);
    }
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether it has ended by itself; its exit status is then kept.
    bool Ended() {
        if (pid_ <= 0)
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        pid_ = -1;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    int Exit() const { return exit_; }

private:
    pid_t pid_ = -1;
    int exit_ = -1;
};

// The store as the next start finds it, read as SQLite reads it after a crash.
struct StoreState {
    std::string integrity;
    std::optional<std::string> saveInfos;
    std::optional<long long> setting;
};

StoreState ReadStore(const fs::path& file) {
    StoreState state;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.integrity = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return state;
    }
    const auto query = [db](const char* sql, const std::string& key, auto&& row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            return;
        if (!key.empty())
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            row(s);
        sqlite3_finalize(s);
    };
    query("PRAGMA integrity_check", "", [&state](sqlite3_stmt* s) {
        state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    query("SELECT value FROM prefs WHERE key = ?1", "_SaveInfos", [&state](sqlite3_stmt* s) {
        state.saveInfos = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    });
    query("SELECT value FROM prefs WHERE key = ?1", std::string(VibratorKey),
          [&state](sqlite3_stmt* s) { state.setting = sqlite3_column_int64(s, 0); });
    sqlite3_close(db);
    return state;
}

// The saved faces a stored list holds, each read whole; nothing when the list does not read.
std::optional<std::vector<SaveInfo>> FacesOf(const std::optional<std::string>& text) {
    std::vector<SaveInfo> faces;
    if (!text)
        return faces;
    const auto json = eng::ParseJson(*text);
    if (!json || !json->contains("target") || !(*json)["target"].is_array())
        return std::nullopt;
    for (const eng::Json& entry : (*json)["target"]) {
        SaveInfo info;
        bool lossy = false;
        if (!ReadSaveInfo(entry, info, lossy) || lossy)
            return std::nullopt;
        faces.push_back(std::move(info));
    }
    return faces;
}

bool IsUnfinished(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.ends_with(".part") || name.ends_with(".tmp");
}

// Files of the folder: unfinished ones, and thumbnails ("N.png") by number.
struct FolderState {
    int unfinished = 0;
    std::set<std::int64_t> thumbnails;
    int pictures = 0;
};

FolderState Look(const fs::path& folder) {
    FolderState state;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (IsUnfinished(file))
            ++state.unfinished;
        else if (file.extension() == ".png") {
            ++state.pictures;
            char* end = nullptr;
            const std::string stem = file.stem().string();
            const long long number = std::strtoll(stem.c_str(), &end, 10);
            if (!stem.empty() && *end == 0)
                state.thumbnails.insert(number);
        }
    }
    return state;
}

// One data folder, killed again and again.
class Chain {
public:
    Chain(const fs::path& root, std::uint32_t seed) : root_(root), random_(seed) {
        fs::create_directories(Data());
    }

    fs::path Data() const { return root_ / "data"; }
    fs::path Album() const { return root_ / "album"; }

    // Starts the app on the folder and kills it at a random moment: during the start, or a
    // little after a random line of the script.
    void KillOnce() {
        ++runs_;
        const LoopScript script(runs_ * 1000);
        const fs::path scriptFile = root_ / ScriptName;
        std::ofstream(scriptFile) << script.text;
        const fs::path log = Data() / "mivo.log";
        const std::uintmax_t logFrom = SizeOf(log);

        Child child({MIVO_BINARY, "--headless", "--script", scriptFile.string(), "--data-dir",
                     Data().string(), "--album-dir", Album().string()},
                    root_ / "out", root_ / "err");
        if (!child.Started())
            return Problem("cannot start " + std::string(MIVO_BINARY));
        const auto started = std::chrono::steady_clock::now();
        const bool duringStart = std::uniform_int_distribution<int>(0, 9)(random_) < 4;
        const auto startDelay =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 2500)(random_));
        const std::size_t killAfterLine = std::uniform_int_distribution<std::size_t>(4, 30)(random_);
        const auto jitter = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random_));
        for (;;) {
            if (child.Ended())
                return Problem(fmt::format("run {} ended by itself (exit {}) before its kill:\n{}", runs_,
                                           child.Exit(), ReadAll(root_ / "err")));
            const auto now = std::chrono::steady_clock::now();
            if (now - started > RunLimit)
                return Problem(fmt::format("run {} came no further than {} lines", runs_,
                                           TraceOf(ReadAll(log, logFrom)).size()));
            if (duringStart ? now - started >= startDelay
                            : TraceOf(ReadAll(log, logFrom)).size() >= killAfterLine) {
                if (!duringStart)
                    std::this_thread::sleep_for(jitter);
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        child.Kill();
        ++kills_;
        Check(script, TraceOf(ReadAll(log, logFrom)));
    }

    // A last run that is not killed: it starts, removes what the kills left, and quits.
    void FinishCleanly() {
        ++runs_;
        const fs::path scriptFile = root_ / "finish.mivo";
        std::ofstream(scriptFile) << "size 180x390\nads none\nwait-window MainWnd\nwait 100\nquit\n";
        std::string out, err;
        const int status = RunProgram({MIVO_BINARY, "--headless", "--script", scriptFile.string(),
                                       "--data-dir", Data().string(), "--album-dir", Album().string()},
                                      out, err);
        if (status != 0)
            return Problem(fmt::format("the last run failed (exit {}):\n{}", status, err));
        const FolderState data = Look(Data());
        const FolderState album = Look(Album());
        if (data.unfinished + album.unfinished != 0)
            Problem(fmt::format("{} unfinished files are left after a clean start",
                                data.unfinished + album.unfinished));
        const auto faces = FacesOf(ReadStore(Data() / "prefs.sqlite3").saveInfos);
        if (faces && data.thumbnails.size() != faces->size())
            Problem(fmt::format("{} thumbnails for {} faces after a clean start", data.thumbnails.size(),
                                faces->size()));
    }

    int Kills() const { return kills_; }
    int Runs() const { return runs_; }
    std::size_t Faces() const { return faces_.size(); }
    int Stored() const { return stored_; }
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    void Problem(std::string what) { problems_.push_back(fmt::format("{}: {}", root_.string(), what)); }

    void Check(const LoopScript& script, const std::vector<Traced>& trace) {
        int tapped = 0, stored = 0, exported = 0;
        std::optional<int> settled;
        const long long last = trace.empty() ? 0 : trace.back().ms;
        for (const Traced& t : trace) {
            const auto step = script.steps.find(t.line);
            if (step == script.steps.end())
                continue;
            tapped += step->second == Step::SaveTapped;
            stored += step->second == Step::FaceStored;
            exported += step->second == Step::Exported;
            // A change of which a second and a frame of app time have passed is in the store.
            if (step->second == Step::SettingChanged && t.ms + 1100 <= last)
                settled = script.settingOf.at(t.line);
        }
        stored_ += stored;
        exported_ += exported;

        const fs::path storeFile = Data() / "prefs.sqlite3";
        // A first start killed before it opened the store leaves none, and has lost nothing.
        std::error_code ec;
        if (stored_ == 0 && !settled && !settled_ && !fs::exists(storeFile, ec))
            return;
        const StoreState store = ReadStore(storeFile);
        if (store.integrity != "ok")
            return Problem(fmt::format("after kill {} the store is damaged: {}", kills_, store.integrity));
        const auto faces = FacesOf(store.saveInfos);
        if (!faces)
            return Problem(fmt::format("after kill {} \"_SaveInfos\" does not read: {}", kills_,
                                       store.saveInfos.value_or("")));
        const FolderState data = Look(Data());
        std::set<std::int64_t> listed;
        for (const SaveInfo& face : *faces) {
            const auto number = face.ThumbnailNumber();
            if (!number || !data.thumbnails.contains(*number))
                Problem(fmt::format("after kill {} the face {} has no thumbnail", kills_, face.OrderNumber_));
            else
                listed.insert(*number);
        }
        for (const std::int64_t face : faces_)
            if (!listed.contains(face))
                Problem(fmt::format("after kill {} the saved face {} is gone", kills_, face));
        const std::size_t before = faces_.size();
        if (listed.size() < before + static_cast<std::size_t>(stored) ||
            listed.size() > before + static_cast<std::size_t>(tapped))
            Problem(fmt::format("after kill {} the store lists {} faces; {} were saved before and this run "
                                "stored {} of {} it tried",
                                kills_, listed.size(), before, stored, tapped));
        faces_ = listed;
        // At most the thumbnail of the face in flight has no face.
        if (data.thumbnails.size() > listed.size() + 1)
            Problem(fmt::format("after kill {} {} thumbnails belong to no face", kills_,
                                data.thumbnails.size() - listed.size()));
        const FolderState album = Look(Album());
        if (data.unfinished + album.unfinished > 3)
            Problem(fmt::format("after kill {} {} unfinished files pile up", kills_,
                                data.unfinished + album.unfinished));
        if (album.pictures < exported_)
            Problem(fmt::format("after kill {} the album holds {} of {} exported pictures", kills_,
                                album.pictures, exported_));
        if (settled)
            settled_ = settled;
        if (settled_ && store.setting.value_or(0) < *settled_)
            Problem(fmt::format("after kill {} the setting is {}, older than the change to {} of more than a "
                                "second before",
                                kills_, store.setting.value_or(0), *settled_));
    }

    fs::path root_;
    std::mt19937 random_;
    int runs_ = 0;
    int kills_ = 0;
    int stored_ = 0;
    int exported_ = 0;
    std::set<std::int64_t> faces_;
    std::optional<int> settled_;
    std::vector<std::string> problems_;
};

TEST(CrashConsistency, KilledAtRandomMomentsTheAppLosesNothingButTheFaceInFlight) {
    const int kills = std::max(1, EnvNumber("MIVO_CRASH_KILLS", 50));
    const auto seed =
        static_cast<std::uint32_t>(EnvNumber("MIVO_CRASH_SEED", static_cast<int>(std::random_device{}())));
    std::cout << fmt::format("{} kills in {} data folders, seed {} (MIVO_CRASH_SEED)\n", kills, Chains, seed);
    ScriptRun folders;
    std::vector<std::unique_ptr<Chain>> chains;
    for (int c = 0; c < Chains; ++c)
        chains.push_back(std::make_unique<Chain>(folders.Root() / fmt::format("chain-{}", c), seed + c));
    std::vector<std::thread> threads;
    for (int c = 0; c < Chains; ++c)
        threads.emplace_back([&, c] {
            Chain& chain = *chains[static_cast<std::size_t>(c)];
            for (int k = c; k < kills && chain.Problems().empty(); k += Chains)
                chain.KillOnce();
            if (chain.Problems().empty())
                chain.FinishCleanly();
        });
    for (std::thread& thread : threads)
        thread.join();

    int killed = 0, runs = 0, stored = 0;
    std::size_t faces = 0;
    for (const auto& chain : chains) {
        killed += chain->Kills();
        runs += chain->Runs();
        stored += chain->Stored();
        faces += chain->Faces();
        for (const std::string& problem : chain->Problems())
            ADD_FAILURE() << problem;
    }
    std::cout << fmt::format("{} kills, {} starts; {} faces saved and listed, none lost\n", killed, runs,
                             faces);
    EXPECT_EQ(killed, kills);
    EXPECT_GE(faces, static_cast<std::size_t>(stored));
}

// A tmpfs of its own at `at` (only root may mount one), that can be filled to the last byte.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        if (::geteuid() != 0) {
            why_ = "mounting a small file system needs root";
            return;
        }
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=16m") != 0) {
            why_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

    // Takes every byte that is left.
    void Fill() {
        const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string chunk(64 * 1024, 'x');
        for (std::size_t size = chunk.size(); size > 0 && fd >= 0; size /= 2)
            while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
            }
        if (fd >= 0)
            ::close(fd);
    }
    void MakeRoom() { fs::remove(at_ / "filler"); }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string why_;
};

// The files of a folder that hold what the user made (the store is read on its own; the log
// and the usage log only grow), by name with a digest of their bytes.
std::map<std::string, std::size_t> FilesOf(const fs::path& folder) {
    std::map<std::string, std::size_t> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name != "mivo.log" && name != "analytics.jsonl" &&
            !name.starts_with("prefs.sqlite3"))
            files[name] = std::hash<std::string>{}(ReadAll(it->path()));
    }
    return files;
}

TEST(CrashConsistency, OnAFullDiskEveryWriteFailsWithALoggedErrorAndNothingStoredIsLost) {
    ScriptRun run;
    SmallDisk disk(run.Root() / "disk");
    if (!disk.Mounted())
        GTEST_SKIP() << "skipped, no full disk to write on: " << disk.Why();
    const fs::path data = run.Root() / "disk" / "data";
    const fs::path album = run.Root() / "disk" / "album";
    const auto play = [&](const std::string& text, std::string& err) {
        const fs::path script = run.Root() / "full.mivo";
        std::ofstream(script) << text;
        std::string out;
        return RunProgram({MIVO_BINARY, "--headless", "--script", script.string(), "--data-dir",
                           data.string(), "--album-dir", album.string()},
                          out, err);
    };
    const std::string start =
        "size 180x390\nads none\nwait-window MainWnd\n"
        "tap MainWnd/_MaleBtn\nwait-window GameWnd\nwait 400\ntap GameWnd/_SaveBtn\nwait 300\n";

    // A face, its picture in the album and a setting, on a disk with room.
    std::string err;
    ASSERT_EQ(play(start +
                       "expect-window SaveWnd\ntap SaveWnd/_Bottom/_ExportBtn\nwait-window SaveSuccessWnd\n"
                       "send OpenVibrator 7\nwait 1100\nquit\n",
                   err),
              0)
        << err;
    const StoreState before = ReadStore(data / "prefs.sqlite3");
    ASSERT_EQ(FacesOf(before.saveInfos).value_or(std::vector<SaveInfo>{}).size(), 1u);
    const auto dataBefore = FilesOf(data);
    const auto albumBefore = FilesOf(album);

    // The same on a full disk: the face is not saved and the editor says so, no window pretends
    // otherwise, and the log on standard error names what could not be written.
    disk.Fill();
    ASSERT_EQ(play(start + "expect-window GameWnd\nsend OpenVibrator 9\nwait 1100\nquit\n", err), 0) << err;
    EXPECT_NE(err.find("缩略图写入失败，存档没有保存"), std::string::npos) << err;
    EXPECT_NE(err.find("the store"), std::string::npos) << err;

    // Everything stored before is there when the disk has room again.
    disk.MakeRoom();
    const StoreState after = ReadStore(data / "prefs.sqlite3");
    EXPECT_EQ(after.integrity, "ok");
    EXPECT_EQ(after.saveInfos, before.saveInfos);
    EXPECT_EQ(after.setting, 7);
    EXPECT_EQ(FilesOf(data), dataBefore);
    EXPECT_EQ(FilesOf(album), albumBefore);
}

} // namespace
} // namespace mivo::test
