// Frames of an app whose log endpoints never answer: both hosts point at a port that takes
// connections and never says a word, an error is logged in every frame (distinct texts, so
// every one is a report), and the app comes back from 30 s away once a second (a usage
// request). Target: no frame over 16 ms, the slowest included; at most 4 error reports open.
#include "bench/BenchFolder.h"
#include "bench/Figures.h"
#include "core/MessageCenter.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/Settings.h"
#include "platform/DownloadJson.h"
#include "platform/LogCollect.h"
#include "platform/LogMgr.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"

#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// Applies to the slowest single frame, not to the median.
constexpr double TargetMaxFrameMs = 16.0;
// 60 frames of 16 ms make 960 ms, hence a return about once a second.
constexpr int FramesPerReturn = 60;

// Gives constant answers for the device, country and signature, so these are the same in every
// run; all else is inherited from NullUtils.
class FixedBridge : public mivo::NullUtils {
public:
    std::string GetDeviceID() override { return "bench-device"; }
    std::string GetCountryCode() override { return "US"; }
    std::string RequestSign() override { return "1|0123456789abcdef01234567|bench"; }
};

// A port on this machine that accepts connections into its backlog and never reads them.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port number is 0 and the system picks a free one, which getsockname then
        // reports.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Listening is enough for a client to connect: the kernel completes the handshake without
        // accept(), and the client then waits for an answer. On a failure port_ stays 0, which
        // Ok() reports, and the destructor still closes a socket that was opened.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 128) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    bool Ok() const { return port_ != 0; }

private:
    // 0 is a valid descriptor, so -1 stands for no socket.
    int fd_ = -1;
    int port_ = 0;
};

void LogFramesWithASilentEndpoint(benchmark::State& state) {
    const auto folder = mivo::bench::MakeTempFolder();
    // Declared outside the inner block, so it keeps listening until the player and its components
    // are gone.
    SilentPort port;
    if (folder.empty() || !port.Ok()) {
        state.SkipWithError("no temporary folder or no loopback port");
        return;
    }
    eng::LogStream::SetQuiet(true);
    // Both hosts are set before the components and the usage log exist, so nothing they send can
    // go elsewhere.
    eng::Settings::Set(mivo::LogMgr::HostSetting, port.Url());
    eng::Settings::Set(mivo::LogCollect::HostSetting, port.Url());
    std::vector<double> milliseconds;
    {
        // The store is first in this block and so destroyed last, after the player and the logs;
        // the block ends before the folder holding its file is removed.
        eng::KeyValueStore store(folder / "prefs.sqlite3");
        eng::KeyValueStore::SetCurrent(&store);
        auto clock = std::make_unique<eng::ManualClock>();
        // Taken before the clock is moved into the player: the move passes on ownership but leaves
        // the object where it is, so the reference holds as long as the player keeps the clock.
        eng::ManualClock& manual = *clock;
        eng::Player player(std::move(clock));
        eng::GameObject& main = player.GetScene().CreateObject("main");
        main.AddComponent<mivo::DownloadJson>();
        main.AddComponent<mivo::LogCollect>();
        FixedBridge bridge;
        mivo::SDKUtils::inst = &bridge;
        mivo::MessageCenter bus;
        mivo::LogMgr usage;
        usage.InitMgr();

        int frame = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            eng::LogError("bench failure " + std::to_string(frame));
            // The counter rises before the test, so the first return comes in the 60th frame and
            // 1200 frames hold 20 of them. The return is inside the timed span, so its cost counts
            // towards that frame.
            if (++frame % FramesPerReturn == 0) {
                player.SetFocus(false);
                // Moves the app's clock while it is out of focus, so 30 s away cost no real
                // waiting.
                manual.Advance(std::chrono::seconds(30));
                player.SetFocus(true);
            }
            player.StepFrames(std::chrono::milliseconds(16));
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            milliseconds.push_back(seconds * 1000.0);
        }
        // Read while the player still lives, before leaving the block can end any open request.
        const std::size_t open = mivo::LogCollect::InFlight();
        benchfig::Set({"error reports still open at the end", static_cast<double>(open), 0, 1,
                       static_cast<double>(mivo::LogCollect::MaxInFlight), "reports", "count"});
        // Both pointers refer to locals of this block and must be cleared before those are
        // destroyed.
        mivo::SDKUtils::inst = nullptr;
        eng::KeyValueStore::SetCurrent(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // max_element would return the end iterator here, which must not be dereferenced.
    if (milliseconds.empty())
        return;
    const double slowest = *std::max_element(milliseconds.begin(), milliseconds.end());
    state.counters["max_ms"] = slowest;
    // A target of 0 means no verdict on this figure. Its p99 is entry 1188 of 1200 sorted times,
    // which leaves 11 slower frames unseen, so the maximum is recorded on its own below.
    benchfig::Report(state, "a frame with an error and a silent endpoint", milliseconds, 0);
    benchfig::Set({"the slowest frame with an error and a silent endpoint", slowest, 0, 1, TargetMaxFrameMs,
                   "ms", "max"});
}
BENCHMARK(LogFramesWithASilentEndpoint)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
