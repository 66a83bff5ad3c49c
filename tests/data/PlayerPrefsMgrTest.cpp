/*
 * Checks a cache in front of the key-value store: reads are answered from memory once a key is
 * known, and changes wait there until they are flushed together. A flush comes about once per
 * second of frame time, on the next frame if asked for, and at once on a pause or the scene's
 * teardown. The tests step the engine by hand, so the moment of a flush can be pinned to a frame.
 * What the store holds and how many commits it made show whether a change has left the cache.
 */
#include "data/PlayerPrefsMgr.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "tests/support/SteppedEngine.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using mivo::PlayerPrefsMgr;

namespace {

// The store with the component installed on "main", as the start-up root installs it.
struct PrefsEngine : mivo::test::SteppedEngine {
    PrefsEngine() { GetScene().CreateObject("main").AddComponent<PlayerPrefsMgr>(); }
};

} // namespace

TEST(PlayerPrefsMgr, AFirstReadCachesItsFallbackWithoutWritingIt) {
    PrefsEngine engine;
    EXPECT_EQ(PlayerPrefsMgr::GetInt("k", 5), 5);
    // The first fallback, 5, is now the cached value, so the 7 given here is ignored.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("k", 7), 5);
    EXPECT_EQ(PlayerPrefsMgr::GetString("never-written"), "");
    // Three seconds span several flush periods; a cached fallback does not count as a change, so
    // nothing is written.
    engine.RunFor(3s);
    EXPECT_FALSE(engine.Store().HasKey("k"));
    EXPECT_FALSE(engine.Store().HasKey("never-written"));
    EXPECT_EQ(PlayerPrefsMgr::PendingCount(), 0u);
}

TEST(PlayerPrefsMgr, ReadsWhatTheStoreHeldAtStartUp) {
    PrefsEngine engine;
    // These values go to the store directly and before the first read of their keys, because a
    // read caches what it finds.
    engine.Store().SetInt("QelCoin", 250);
    engine.Store().SetString("lge", "Japanese");
    engine.Store().SetFloat("f", 0.5f);
    // A value of another type than asked for reads as the fallback.
    engine.Store().SetString("_SoundValue", "not a number");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("QelCoin", 100), 250);
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "Japanese");
    EXPECT_EQ(PlayerPrefsMgr::GetFloat("f", 1), 0.5f);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("_SoundValue", 1), 1);
}

TEST(PlayerPrefsMgr, WritesReachTheStoreAboutOneSecondLaterInOneTransaction) {
    PrefsEngine engine;
    engine.Store().SetInt("QelCoin", 100);
    PlayerPrefsMgr::SetInt("QelCoin", 1);
    PlayerPrefsMgr::SetInt("QelCoin", 2);
    PlayerPrefsMgr::SetString("lge", "German");
    PlayerPrefsMgr::SetInt("QelCoin", 3);
    PlayerPrefsMgr::SetFloat("volume", 0.25f);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("QelCoin", 0), 3);
    // Pending changes are counted by key: the three writes to QelCoin collapse into one, next to
    // lge and volume.
    EXPECT_EQ(PlayerPrefsMgr::PendingCount(), 3u);
    // Taken as a baseline, so that only commits made from here on are counted.
    const auto commits = engine.Store().CommitCount();

    // 62 frames of 16 ms are 992 ms: not yet a full period.
    engine.StepFrames(16ms, 62);
    // The store still has the old value although the cache already answers 3.
    EXPECT_EQ(engine.Store().GetInt("QelCoin"), 100);
    EXPECT_FALSE(engine.Store().HasKey("lge"));

    // The 63rd frame brings the clock to 1008 ms, past the one-second period.
    engine.StepFrames(16ms);
    EXPECT_EQ(engine.Store().GetInt("QelCoin"), 3);
    EXPECT_EQ(engine.Store().GetString("lge"), "German");
    EXPECT_EQ(engine.Store().GetFloat("volume"), 0.25f);
    // Three changed keys cost a single commit.
    EXPECT_EQ(engine.Store().CommitCount(), commits + 1);
    EXPECT_EQ(PlayerPrefsMgr::PendingCount(), 0u);

    // Nothing changed: later periods write nothing.
    engine.RunFor(3s);
    EXPECT_EQ(engine.Store().CommitCount(), commits + 1);
}

TEST(PlayerPrefsMgr, FlushesOncePerPeriodWhileThereAreChanges) {
    PrefsEngine engine;
    const auto commits = engine.Store().CommitCount();
    // A change every frame for five seconds: about five flushes, not three hundred.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        PlayerPrefsMgr::SetInt("OnlineBtnKey", frame);
        engine.StepFrames(16ms);
    }
    const auto flushes = engine.Store().CommitCount() - commits;
    // The 300 frames last 4800 ms, which holds four full periods; the upper bound of five leaves
    // room for where the first period starts.
    EXPECT_GE(flushes, 4u);
    EXPECT_LE(flushes, 5u);
}

TEST(PlayerPrefsMgr, RightNowChangeFlushesOnTheVeryNextFrame) {
    PrefsEngine engine;
    // Ten frames are only 160 ms, so the flush below cannot come from the regular period.
    engine.StepFrames(16ms, 10);
    PlayerPrefsMgr::SetInt("_SoundValue", 0, true);
    // Even an urgent change is not written inside the setter; the next frame does it.
    EXPECT_FALSE(engine.Store().HasKey("_SoundValue"));
    engine.StepFrames(16ms);
    EXPECT_EQ(engine.Store().GetInt("_SoundValue"), 0);
}

TEST(PlayerPrefsMgr, NoFlushWhileTheFrameClockStandsStill) {
    PrefsEngine engine;
    // With a time scale of 0 the frames still run but the clock that times the flushes does not
    // advance, so five seconds of stepping bring none.
    eng::Time::setTimeScale(0);
    PlayerPrefsMgr::SetInt("OpenVibrator", 0);
    engine.RunFor(5s);
    EXPECT_FALSE(engine.Store().HasKey("OpenVibrator"));
    // The scale is global, so this also restores it for later tests.
    eng::Time::setTimeScale(1);
    engine.RunFor(1100ms);
    EXPECT_EQ(engine.Store().GetInt("OpenVibrator"), 0);
}

TEST(PlayerPrefsMgr, PausingOrQuittingFlushesAtOnce) {
    PrefsEngine engine;
    PlayerPrefsMgr::SetInt("AutoFirst", 1);
    engine.GetPlayer().SetPaused(true);
    // No frame has been stepped since the change, so the pause itself must have flushed it.
    EXPECT_EQ(engine.Store().GetInt("AutoFirst"), 1);

    // Changed a moment before the app closes: the scene's teardown still writes it.
    PlayerPrefsMgr::SetString("TaskDataMgr", "{\"tasks\":[]}");
    // One frame of 16 ms is far from a full period, which leaves the write to the teardown in
    // Clear.
    engine.StepFrames(16ms);
    engine.GetScene().Clear();
    // A second store opened on the same file shows that the value reached the disk and not just
    // the first store's memory.
    eng::KeyValueStore reader(engine.Store().File());
    EXPECT_EQ(reader.GetString("TaskDataMgr"), "{\"tasks\":[]}");
}

TEST(PlayerPrefsMgr, ChangesWaitWhenThereIsNoStoreAndAreWrittenOnceItOpens) {
    PrefsEngine engine;
    eng::LogStream::SetQuiet(true);
    // Without a current store a due flush has nowhere to write. It must keep the change pending,
    // or the value would be lost before a store opens.
    eng::KeyValueStore::SetCurrent(nullptr);
    PlayerPrefsMgr::SetInt("QelCoin", 42);
    engine.RunFor(2s);
    EXPECT_EQ(PlayerPrefsMgr::PendingCount(), 1u);
    eng::KeyValueStore::SetCurrent(&engine.Store());
    engine.RunFor(1100ms);
    eng::LogStream::SetQuiet(false);
    EXPECT_EQ(engine.Store().GetInt("QelCoin"), 42);
    EXPECT_EQ(PlayerPrefsMgr::PendingCount(), 0u);
}

TEST(PlayerPrefsMgr, SurvivesARestartThroughTheStore) {
    PrefsEngine engine;
    PlayerPrefsMgr::SetInt("OpenScreenNum", 4);
    PlayerPrefsMgr::SetString("lge", "Korean");
    engine.RunFor(1100ms);
    // Dropping the cache forces the reads below to take their values from the reopened store;
    // otherwise memory would answer them.
    PlayerPrefsMgr::ResetCache();
    engine.ReopenStore();
    EXPECT_EQ(PlayerPrefsMgr::GetInt("OpenScreenNum", 0), 4);
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "Korean");
}
