// Coin flights: the curve, a row of coins 100 ms apart that pulse the counter's icon, sound and
// vibrate as they land, the burst, and the flyer's frame steps at their edges.

#include "effects/Beizer.h"

#include "core/Msg.h"
#include "effects/BeizerMgr.h"
#include "effects/BezierUtils.h"
#include "engine/Player.h"
#include "tests/effects/EffectsFixture.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Loader.h"

#include <memory>
#include <vector>

namespace mivo {
namespace {

using eng::Vec3;

TEST(BezierUtils, SamplesTheQuadraticCurveAfterItsStartUpToItsEnd) {
    const Vec3 p0{0, 0, 0}, p1{50, 100, 0}, p2{100, 0, 0};
    // Four samples lie at 1/4, 1/2, 3/4 and 1 of the curve. At 1/4, x is 18.75 + 6.25 = 25 and y
    // is 37.5; the start point adds nothing because it is the origin.
    const std::vector<Vec3> points = BezierUtils::GetBeizerList(p0, p1, p2, 4);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.back(), p2);
    const Vec3 quarter = BezierUtils::CalculateCubicBezierPoint(0.25f, p0, p1, p2);
    EXPECT_FLOAT_EQ(quarter.x, 2 * 0.75f * 0.25f * 50 + 0.0625f * 100);
    EXPECT_FLOAT_EQ(quarter.y, 2 * 0.75f * 0.25f * 100);
    EXPECT_EQ(points[0], quarter) << "the first sample is a quarter of the way, not the start";
}

// Runs the flight manager inside the test engine's frame loop, with a 60 by 60 icon as the target
// that pulses.
class BeizerTest : public test::EffectsTest {
protected:
    BeizerTest() {
        mgr.InitMgr();
        // The manager gets a fixed 16 ms on each update, whatever the engine clock says, so
        // flights take the same number of frames on every run.
        engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { mgr.OnUpdate(16); });
        // The stage owns the image, and the fixture only borrows the pointer.
        icon = stage.Root().AddChild(std::make_unique<tk::Image>());
        icon->SetSize({60, 60});
        icon->SetPivot({0.5f, 0.5f}, tk::PivotMode::Anchor);
    }

    // Steps a flyer until it reports the end; the number of steps it took.
    static int StepsToLand(Beizer& flyer, int tick) {
        // The loop counts the steps that did not land, and the return adds the one that did. The
        // limit turns a flyer that never lands into a failed check instead of a hang.
        int steps = 0;
        while (!flyer.OnUpdate(tick) && steps < 10000)
            ++steps;
        return steps + 1;
    }

    BeizerMgr mgr;
    tk::Image* icon = nullptr;
};

TEST_F(BeizerTest, ACountOfEightFliesNineCoinsAndCallsBackWhenTheNinthLands) {
    int landed = 0;
    Msg::PlayLoopBeizer(
        {375, 812}, {600, 100}, [&] { ++landed; }, icon, 1.5f, "", 8);
    // Coins are numbered from 0 up to and including the count, so 8 gives nine of them, with waits
    // from 0 to 800 ms.
    ASSERT_EQ(mgr.Data_.size(), 9u);
    EXPECT_EQ(mgr.MaxNum_, 8);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mgr.Data_[static_cast<std::size_t>(i)]->WaitTime_, i * 100);
    EXPECT_EQ(mgr.Data_[8]->Cb_ != nullptr, true);
    EXPECT_EQ(mgr.Data_[0]->Cb_ == nullptr, true) << "only the last coin calls back";

    int framesToFirst = 0;
    // The landing sound marks the first coin's arrival. The pulse shows only after one more frame,
    // and the limit of 500 keeps a missing sound from looping forever.
    while (recorder.Count(MsgID::PlayClipSound) == 0 && framesToFirst < 500) {
        Frames();
        ++framesToFirst;
    }
    EXPECT_EQ(landed, 0);
    Frames();
    EXPECT_GT(icon->Scale().x, 1) << "the icon pulses as the first coin lands";
    // The ninth coin starts 800 ms after the first, so two more seconds are enough for the rest to
    // land and for the icon to return to its normal size.
    RunFor(2000);
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(mgr.Data_.empty());
    EXPECT_EQ(recorder.Count(MsgID::PlayClipSound), 9);
    EXPECT_EQ(recorder.Last(MsgID::PlayClipSound).strings, std::vector<std::string>{"通用-金币"});
    ASSERT_EQ(recorder.Count(MsgID::SetVibrator), 9) << "a short vibration after each pulse";
    EXPECT_EQ(recorder.Last(MsgID::SetVibrator).ints, (std::vector<std::int64_t>{15, 170}));
    EXPECT_FLOAT_EQ(icon->Scale().x, 1);
}

TEST_F(BeizerTest, WithoutAnIconTheCoinsStillLandSoundAndCallBackButNothingVibrates) {
    int landed = 0;
    // A count of 2 means three coins and so three sounds. The vibration belongs to the icon's
    // pulse, so it goes away with the icon.
    Msg::PlayLoopBeizer(
        {375, 812}, {600, 100}, [&] { ++landed; }, nullptr, 1.5f, "", 2);
    RunFor(3000);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(recorder.Count(MsgID::PlayClipSound), 3);
    EXPECT_EQ(recorder.Count(MsgID::SetVibrator), 0);
}

TEST_F(BeizerTest, AnIconWhoseWindowWentIsNotTouched) {
    int landed = 0;
    Msg::PlayLoopBeizer(
        {375, 812}, {600, 100}, [&] { ++landed; }, icon, 1, "", 0);
    // Disposed before any frame has run, while the one coin still holds the pointer. The landing
    // must notice this, skip the pulse and still call back.
    icon->Dispose();
    RunFor(2000);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(recorder.Count(MsgID::SetVibrator), 0);
}

TEST_F(BeizerTest, ABurstFliesTwentyOneCoinsAndTheLastCreatedCallsBack) {
    Msg::Send(
        MsgID::PlayBeizer, {375, 812}, {600, 100}, [] {}, icon, 1, "", 3);
    // The 3 passed above does not set the number here: there are 21 coins, numbered up to 20.
    ASSERT_EQ(mgr.Data_.size(), 21u);
    EXPECT_EQ(mgr.MaxNum_, 20);
    for (const Beizer* flyer : mgr.Data_) {
        // The waits are checked only as a range below 500 ms, so the coin that carries the
        // callback, the last in the list, need not be the last to land.
        EXPECT_GE(flyer->WaitTime_, 0);
        EXPECT_LT(flyer->WaitTime_, 500);
        EXPECT_FLOAT_EQ(flyer->Scale_, 1);
    }
    EXPECT_TRUE(mgr.Data_.back()->Cb_ != nullptr);
    RunFor(3000);
    EXPECT_TRUE(mgr.Data_.empty());
}

TEST_F(BeizerTest, AZeroMillisecondFrameKeepsAWaitingCoinHidden) {
    Beizer flyer;
    flyer.SetValue({100, 100}, {300, 300}, nullptr, 0, 150, nullptr, 1, "");
    EXPECT_FALSE(flyer.OnUpdate(0));
    EXPECT_FALSE(flyer.OnUpdate(0));
    EXPECT_FALSE(flyer.Go_) << "still waiting: a wait of 0 needs time to pass";
    EXPECT_FALSE(flyer.OnUpdate(16));
    ASSERT_TRUE(flyer.Go_);
    // The picture first appears on the first sampled point, which already lies a little past the
    // start.
    EXPECT_EQ(flyer.Go_->Position(), (tk::Vec2{flyer.Points_[0].x, flyer.Points_[0].y}));
}

TEST_F(BeizerTest, StartAndEndAtOnePointFinishOnTheEleventhStep) {
    int called = 0;
    Beizer flyer;
    flyer.SetValue(
        {200, 300}, {200, 300}, [&] { ++called; }, 0, 150, nullptr, 1, "");
    ASSERT_EQ(flyer.Points_.size(), 10u);
    for (const Vec3& p : flyer.Points_)
        EXPECT_EQ(p, (Vec3{200, 300, 0}));
    // There is no distance to cover, so the ten equal points take ten steps and one more reports
    // the end.
    EXPECT_EQ(StepsToLand(flyer, 16), 11);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(flyer.Points_.empty());
    // Landing clears the points but keeps the picture where it ended.
    EXPECT_EQ(flyer.Go_->Position(), (tk::Vec2{200, 300}));
}

TEST_F(BeizerTest, ASmallCoinGrowsToItsLandingSizeNearTheEnd) {
    Beizer flyer;
    flyer.SetValue({0, 0}, {0, 400}, nullptr, 0, 0, nullptr, 0.5f, "");
    flyer.OnUpdate(16);
    EXPECT_FLOAT_EQ(flyer.Go_->Scale().x, 0.5f);
    // At a scale of 0.5 the growth begins 50 before the end, at y = 350. The loop runs until 351,
    // so the check does not depend on the exact edge.
    while (flyer.Position().y < 400 - 50 + 1)
        flyer.OnUpdate(16);
    EXPECT_FLOAT_EQ(flyer.Go_->Scale().x, 1) << "within scale x 100 of the end";
}

TEST_F(BeizerTest, APictureAddressReplacesTheCoinAndAReusedFlyerShowsTheCoinAgain) {
    Beizer flyer;
    flyer.SetValue({0, 0}, {10, 10}, nullptr, 0, 0, nullptr, 1, "ui://NewNumo/hammer");
    flyer.OnUpdate(16);
    // This local is the loader inside the flyer and hides the fixture's icon. It is read again
    // after the reset, which works because the flyer keeps the same picture for its next flight.
    auto* icon = flyer.Go_->GetChild<tk::Loader>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Url(), "ui://NewNumo/hammer");
    flyer.Reset();
    EXPECT_EQ(flyer.Go_->Position(), (tk::Vec2{-5000, -5000})) << "parked, kept for the next flight";
    flyer.SetValue({0, 0}, {10, 10}, nullptr, 0, 0, nullptr, 1, "");
    flyer.OnUpdate(16);
    EXPECT_EQ(icon->Url(), Beizer::CoinUrl);
}

TEST_F(BeizerTest, TheVariantFlyerIsFasterAndCallsBackBeforeItForgetsItsCurve) {
    std::size_t pointsAtCallback = 0;
    // The callback reads the flyer's points while it runs. It must see all ten, so the curve may
    // be cleared only after the call.
    RotateBeizer fast;
    fast.SetValue(
        {0, 0}, {0, 1000}, [&] { pointsAtCallback = fast.Points_.size(); }, 0, 0, nullptr, 1, "");
    Beizer slow;
    slow.SetValue({0, 0}, {0, 1000}, nullptr, 0, 0, nullptr, 1, "");
    // Both flyers cover the same 1000 units with the same tick, so fewer steps can only mean a
    // higher speed.
    const int fastSteps = StepsToLand(fast, 16);
    EXPECT_LT(fastSteps, StepsToLand(slow, 16));
    EXPECT_EQ(pointsAtCallback, 10u);
    EXPECT_TRUE(fast.Points_.empty());
}

} // namespace
} // namespace mivo
