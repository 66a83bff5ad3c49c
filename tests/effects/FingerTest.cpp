// The guiding hand: taps that repeat until stopped, stops in the middle of a move, drags, and
// the window root's request to stop it; and the button shine by device version.

#include "effects/Finger.h"

#include "tests/effects/EffectsFixture.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Material.h"
#include "toolkit/Transition.h"
#include "ui/ShaderUtils.h"
#include "ui/UIRoot.h"

#include <functional>
#include <memory>

namespace mivo {
namespace {

class FingerTest : public test::EffectsTest {
protected:
    FingerTest() : savedStop_(UIRoot::StopFinger) {}
    // This body runs before the base fixture is taken down, so the guide is stopped while the
    // stage and engine still exist. The guide's state sits in static members of Finger, and a run
    // with a count of 999 would otherwise still be going when the next test starts.
    ~FingerTest() override {
        Finger::Stop();
        UIRoot::StopFinger = savedStop_;
    }

    // Null until a guide has made the hand. A stop parks the hand far outside the screen instead
    // of destroying it, so the tests can still read its position afterwards.
    static tk::Component* Hand() { return Finger::Yindao_.Get(); }
    static bool Tapping() {
        for (tk::Transition* t : {Finger::Dianji1_, Finger::Dianji2_, Finger::Dianji3_})
            if (t != nullptr && t->IsPlaying())
                return true;
        return false;
    }

private:
    std::function<void()> savedStop_;
};

TEST_F(FingerTest, ATapGuideRepeatsAtItsPointUntilStopped) {
    int taps = 0;
    // The point, the callback for each tap, the number of taps and the kind of tap. A count of 999
    // is far more than five seconds can use up, so Stop is what ends this run.
    Finger::OnTouch(
        {300, 500}, [&] { ++taps; }, 999, 1);
    ASSERT_NE(Hand(), nullptr);
    EXPECT_EQ(Hand()->Position(), (tk::Vec2{300, 500})) << "a new hand starts at its point";
    EXPECT_FALSE(Hand()->Touchable());
    RunFor(5000);
    EXPECT_GE(taps, 4);
    EXPECT_TRUE(Finger::QuanTx_ != nullptr);
    Finger::Stop();
    // Read after Stop, so that three more seconds without a change prove that no tap was still
    // waiting to fire.
    const int stoppedAt = taps;
    RunFor(3000);
    EXPECT_EQ(taps, stoppedAt);
    EXPECT_EQ(Hand()->Position(), (tk::Vec2{-5000, -5000}));

    // A later guide shows the hand again, straight at its new point.
    Finger::OnTouch({100, 200}, nullptr, 1, 1);
    EXPECT_EQ(Hand()->Position(), (tk::Vec2{100, 200}));
}

TEST_F(FingerTest, StoppingDuringTheMoveKeepsTheTapFromPlaying) {
    Finger::OnTouch({300, 500}, nullptr, 3, 3);
    // Five frames are 80 ms, which is still inside the move. The following second gives a tap that
    // was wrongly left scheduled enough time to start and be seen.
    Frames(5);
    Finger::Stop();
    RunFor(1000);
    EXPECT_FALSE(Tapping());
}

TEST_F(FingerTest, ARunStoppedAndFollowedByANewOneDoesNotGoOnWhenItsLastTapEnds) {
    int firstRun = 0;
    Finger::OnTouch(
        {300, 500}, [&] { ++firstRun; }, 999, 2);
    RunFor(400); // the move is over, the second kind of tap plays and is left to finish
    ASSERT_TRUE(Finger::Dianji2_->IsPlaying());
    // The tap animation is already playing and ends after this stop, when the second run has
    // begun. Its end must not be taken for a step of the first run, so firstRun stays at 0 while
    // the second run counts its own taps.
    Finger::Stop();
    int secondRun = 0;
    Finger::OnTouch(
        {100, 200}, [&] { ++secondRun; }, 999, 1);
    RunFor(3000);
    EXPECT_EQ(firstRun, 0);
    EXPECT_GE(secondRun, 2);
}

TEST_F(FingerTest, ADragGuideMovesFromItsStartToItsEndAndRespectsAStop) {
    Finger::OnTouchMove({100, 100}, {400, 100}, 0.5f, 0, true, 1);
    EXPECT_EQ(Hand(), nullptr) << "a count of 0 does nothing";

    Finger::OnTouchMove({100, 100}, {400, 100}, 0.5f, 2, true, 1);
    // The largest x is collected frame by frame, because the position after the last frame need
    // not be the end point. Over 100 frames, 1.6 s, the exact match with 400 fails both for a hand
    // that falls short and for one that overshoots.
    float furthest = 0;
    for (int i = 0; i < 100; ++i) {
        Frames();
        furthest = std::max(furthest, Hand()->X());
    }
    EXPECT_FLOAT_EQ(furthest, 400);

    Finger::Stop();
    // The fifth argument marks a fresh start. With false, a guide that has been stopped stays
    // stopped and the hand remains parked; with true, the same call clears the stop.
    Finger::OnTouchMove({100, 100}, {400, 100}, 0.5f, 2, false, 1);
    EXPECT_EQ(Hand()->Position(), (tk::Vec2{-5000, -5000})) << "after a stop only a fresh start runs";
    Finger::OnTouchMove({100, 100}, {400, 100}, 0.5f, 2, true, 1);
    EXPECT_EQ(Hand()->Position(), (tk::Vec2{100, 100}));
}

TEST_F(FingerTest, TheWindowRootsStopAfterALongPauseReachesTheGuide) {
    // Emptied first, so that the assertion below shows that OnTouch itself installs the hook.
    UIRoot::StopFinger = nullptr;
    Finger::OnTouch({300, 500}, nullptr, 999, 1);
    ASSERT_TRUE(UIRoot::StopFinger);
    UIRoot::StopFinger();
    EXPECT_TRUE(Finger::isStop);
    EXPECT_EQ(Hand()->Position(), (tk::Vec2{-5000, -5000}));
}

class ShineTest : public test::EffectsTest {};

TEST_F(ShineTest, ButtonsShineAboveSystemVersion23WithTheGivenBand) {
    struct Case {
        int version;
        bool shines;
    };
    // 23 and 24 are the two sides of the limit, and -1 must count as a low version too.
    for (const Case& c : {Case{23, false}, Case{-1, false}, Case{24, true}, Case{30, true}}) {
        SCOPED_TRACE(c.version);
        bridge->VersionNum_ = c.version;
        // A new image for each case, so a material from an earlier case can't pass for one made in
        // this round.
        tk::Image image;
        ShaderUtils::SetFlash(&image, 135, 0.05f, 3.3f, 3);
        ASSERT_EQ(image.GetMaterial() != nullptr, c.shines);
        if (!c.shines)
            continue;
        const tk::Material& m = *image.GetMaterial();
        EXPECT_EQ(m.Shader(), tk::Material::FlashShader);
        EXPECT_EQ(m.GetInt("_Angle"), 135);
        EXPECT_FLOAT_EQ(m.GetFloat("_Width"), 0.05f);
        EXPECT_FLOAT_EQ(m.GetFloat("_LoopTime"), 3.3f);
        EXPECT_EQ(m.GetInt("_Interval"), 3);
        EXPECT_EQ(m.GetColor("_FlashColor"), (tk::Color{1, 1, 1, 1}));
        EXPECT_EQ(m.GetColor("_MainColor").a, 0);
        // Resetting keeps a material on the image and changes its shader back; it doesn't return
        // the image to having none.
        ShaderUtils::ResetShader(&image);
        EXPECT_EQ(image.GetMaterial()->Shader(), tk::Material::ImageShader);
    }
    tk::Image image;
    // The last case left the version at 30, so this overload, which takes both colours from the
    // caller, still gets a material.
    ShaderUtils::SetFlash(&image, {0.2f, 0, 0, 0.5f}, {0, 0.3f, 0, 1}, 45, 0.1f, 1, 2);
    EXPECT_EQ(image.GetMaterial()->GetColor("_FlashColor"), (tk::Color{0.2f, 0, 0, 0.5f}));
    EXPECT_EQ(image.GetMaterial()->GetColor("_MainColor"), (tk::Color{0, 0.3f, 0, 1}));
    // There is no expectation here: a null image passes if the call simply returns.
    ShaderUtils::SetFlash(nullptr, 135, 0.05f, 3.3f, 3);
}

} // namespace
} // namespace mivo
