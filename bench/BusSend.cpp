// The cost of one bus send in the steady state: an MsgInt to an identifier that one messager
// binds, among the 21 messagers the app registers, with the result read and recycled. Targets:
// a median of at most 50 ns per send and no heap allocation per send once the pools are warm.

#include "CountAllocations.h"
#include "core/MessageCenter.h"
#include "core/MessagerBase.h"
#include "core/Msg.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// Every allocation of the process is counted; the benchmark reads the count around its loop.
std::uint64_t& allocations = benchalloc::heapAllocations;

constexpr double TargetMedianNs = 50;
constexpr double TargetAllocationsPerSend = 0;
double measuredAllocationsPerSend = -1;

struct Manager : mivo::MessagerBase {
    int answers = 0;
};

// The ids the app's managers bind, spread over 20 managers as the real ones are.
constexpr mivo::MsgID OtherIds[] = {
    mivo::MsgID::GetTableStatus, mivo::MsgID::ChangeLge,      mivo::MsgID::RefashCoin,
    mivo::MsgID::OpenSplash,     mivo::MsgID::OpenLoadingWnd, mivo::MsgID::TalloLog,
    mivo::MsgID::OpenPhb,        mivo::MsgID::OpenSourcePhb,  mivo::MsgID::ReportScore,
    mivo::MsgID::GetRank,        mivo::MsgID::GetMeName,      mivo::MsgID::SetTx,
    mivo::MsgID::InitMgrCtrl,    mivo::MsgID::QelLogLogin,    mivo::MsgID::OpenPauseWnd,
    mivo::MsgID::OpenShop,       mivo::MsgID::GetCoin,        mivo::MsgID::InCome,
    mivo::MsgID::UseCoin,        mivo::MsgID::PlayClipSound,  mivo::MsgID::SwitchSoundStatus,
    mivo::MsgID::SetVibrator,    mivo::MsgID::OpenSettingWnd, mivo::MsgID::SendEmail,
    mivo::MsgID::CanReview,      mivo::MsgID::OnShare,        mivo::MsgID::ShowScoreTip,
    mivo::MsgID::OpenMain,       mivo::MsgID::PlayLoopBeizer, mivo::MsgID::AutoOpenWnd,
    mivo::MsgID::OpenStopWnd,    mivo::MsgID::StartPinlo,     mivo::MsgID::SavePinlo,
    mivo::MsgID::ClosePinlo,     mivo::MsgID::Pause,          mivo::MsgID::Play,
};

void BM_BusSendMsgInt(benchmark::State& state) {
    eng::LogStream::SetQuiet(true);
    mivo::MessageCenter bus;
    std::vector<std::unique_ptr<Manager>> managers;
    for (int i = 0; i < 21; ++i) {
        auto& m = managers.emplace_back(std::make_unique<Manager>());
        for (std::size_t k = static_cast<std::size_t>(i); k < std::size(OtherIds); k += 21)
            m->Bind(OtherIds[k], [](mivo::IMsg*) { return mivo::MsgRstInt::One(); });
    }
    // The ads controller registers eighth and answers the banner position.
    Manager& ads = *managers[7];
    ads.Bind(mivo::MsgID::AdsPos, [&ads](mivo::IMsg* msg) {
        ads.answers += static_cast<mivo::MsgInt*>(msg)->Value_;
        return mivo::MsgRstInt::Get(ads.answers);
    });

    for (int i = 0; i < 1000; ++i) { // warm the pools
        benchmark::DoNotOptimize(mivo::Msg::Send(mivo::MsgID::AdsPos, 1)->I_());
        bus.OnUpdate(16);
    }

    const std::uint64_t before = allocations;
    std::int32_t value = 0;
    for (auto _ : state) {
        mivo::IMsgRst* r = mivo::Msg::Send(mivo::MsgID::AdsPos, ++value & 7);
        benchmark::DoNotOptimize(r->I_());
        bus.OnUpdate(16);
    }
    const std::uint64_t during = allocations - before;
    measuredAllocationsPerSend = static_cast<double>(during) / static_cast<double>(state.iterations());
    state.counters["allocs_per_send"] = measuredAllocationsPerSend;
}
BENCHMARK(BM_BusSendMsgInt)->Repetitions(9)->ReportAggregatesOnly(true);

// Prints the usual table and keeps the median for the summary.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.aggregate_name == "median")
                medianNs = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double medianNs = -1;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("BusSend median: %.1f ns per send (target <= %.0f ns) %s\n", reporter.medianNs,
                TargetMedianNs,
                reporter.medianNs >= 0 && reporter.medianNs <= TargetMedianNs ? "ok" : "MISSED");
    std::printf("BusSend heap allocations: %.4f per send after warm-up (target %.0f) %s\n",
                measuredAllocationsPerSend, TargetAllocationsPerSend,
                measuredAllocationsPerSend == TargetAllocationsPerSend ? "ok" : "MISSED");
    return 0;
}
