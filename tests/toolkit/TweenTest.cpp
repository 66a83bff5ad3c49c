/*
 * Checks the easing curves as plain functions and then the tweener that applies them to values and
 * elements. The tweener belongs to the fixture's stage and moves only when the stage is updated,
 * so each test steps the clock by hand and compares values at exact moments. Most tweens are set
 * to a linear ease, which makes the expected value the elapsed share of the duration. Callbacks
 * capture locals or the fixture by reference, so they must not run after the test body or the
 * fixture has ended.
 */
#include "toolkit/Tween.h"

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Ease;
using tk::Element;
using tk::Vec2;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndEveryNameRoundTrips) {
    // Walks the enumerators by number, which relies on their values running from 0 without gaps up
    // to BounceInOut. A curve placed after that one would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::BounceInOut); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(tk::EaseName(ease)));
        EXPECT_FLOAT_EQ(tk::ApplyEase(ease, 0), 0);
        EXPECT_NEAR(tk::ApplyEase(ease, 1), 1, 1e-6);
        EXPECT_EQ(tk::EaseFromName(tk::EaseName(ease)), ease);
    }
    EXPECT_EQ(tk::EaseFromName("wobble"), std::nullopt);
}

TEST(Ease, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // The values can be worked out by hand: 0.5 squared is 0.25 for QuadIn, 1 - 0.25 is 0.75 for
    // QuadOut, and 4 * 0.25 cubed is 0.0625 for CubicInOut. BounceOut first touches 1 at 1 / 2.75,
    // where 7.5625 * t * t is exactly 1.
    for (const Case& c :
         {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::QuadIn, 0.5f, 0.25f}, Case{Ease::QuadOut, 0.5f, 0.75f},
          Case{Ease::CubicInOut, 0.25f, 0.0625f}, Case{Ease::CubicInOut, 0.5f, 0.5f},
          Case{Ease::SineOut, 0.5f, std::sin(3.14159265f / 4)}, Case{Ease::BounceOut, 1 / 2.75f, 1.0f}}) {
        SCOPED_TRACE(std::string(tk::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(tk::ApplyEase(c.ease, c.t), c.value, 1e-4);
    }
    EXPECT_LT(tk::ApplyEase(Ease::BackIn, 0.2f), 0) << "back pulls away first";
    EXPECT_GT(tk::ApplyEase(Ease::BackOut, 0.8f), 1) << "and overshoots at the end";
    EXPECT_GT(tk::ApplyEase(Ease::ElasticOut, 0.15f), 1);
}

class TweenTest : public ToolkitTest {
protected:
    // The base class is constructed first, so the stage already exists when these two initialisers
    // use it.
    tk::Tweener& tweens = stage.Tweens();
    Element* box = stage.Root().AddChild(std::make_unique<Element>());
};

TEST_F(TweenTest, ALinearTweenFollowsTheSteppedClockAndCompletesOnce) {
    std::vector<float> seen;
    int completed = 0;
    tweens.To(0.0f, 100.0f, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });

    for (int i = 0; i < 10; ++i)
        stage.Update(0.025);

    // Four updates of 0.025 s fill the 0.1 s. The other six must neither call the setter nor
    // complete the tween again, and the finished tween leaves the count.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 25);
    EXPECT_FLOAT_EQ(seen[1], 50);
    EXPECT_FLOAT_EQ(seen[3], 100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, ElementTweensStartFromTheValueAtTheEndOfTheirDelay) {
    box->SetPosition({10, 10});
    tweens.MoveY(*box, 0, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear);
    stage.Update(0.05);
    box->SetY(100); // moved by someone else before the tween starts

    stage.Update(0.05); // the delay is over: the tween starts from 100
    EXPECT_FLOAT_EQ(box->Y(), 100);
    stage.Update(0.1);
    EXPECT_FLOAT_EQ(box->Y(), 50);
    stage.Update(0.1);
    EXPECT_FLOAT_EQ(box->Y(), 0);
    // MoveY writes only y, so x keeps the value set at the start.
    EXPECT_FLOAT_EQ(box->X(), 10);
}

TEST_F(TweenTest, DelayedCallsRunOnceWhenTheirTimeHasCome) {
    std::vector<std::string> calls;
    tweens.DelayedCall(0.2f, [&] { calls.push_back("late"); });
    // A delay of zero still waits for the next update; the call does not run inside DelayedCall.
    tweens.DelayedCall(0.0f, [&] { calls.push_back("next frame"); });

    EXPECT_TRUE(calls.empty());
    stage.Update(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"next frame"}));
    for (int i = 0; i < 11; ++i)
        stage.Update(0.016);
    EXPECT_EQ(calls.size(), 1u) << "0.192 s is not yet 0.2 s";
    // The thirteenth update brings the clock to 0.208 s and runs the late call. The fourteenth
    // shows that it does not run twice.
    stage.Update(0.016);
    stage.Update(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"next frame", "late"}));
}

TEST_F(TweenTest, KillingByTargetDropsOrCompletesOnlyThatTargetsTweens) {
    Element* other = stage.Root().AddChild(std::make_unique<Element>());
    int boxDone = 0, otherDone = 0;
    tweens.ScaleTo(*box, {2, 2}, 1).OnComplete([&] { ++boxDone; });
    tweens.Fade(*box, 0, 1);
    tweens.Move(*other, {50, 50}, 1).OnComplete([&] { ++otherDone; });
    stage.Update(0.5);

    EXPECT_TRUE(tweens.IsTweening(box));
    // Completing jumps to the end values, here scale 2 and alpha 0, and runs the completion
    // callback although only half the time has passed.
    tweens.Kill(box, tk::TweenKill::Complete);
    EXPECT_EQ(box->Scale(), (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(box->Alpha(), 0);
    EXPECT_EQ(boxDone, 1);
    EXPECT_FALSE(tweens.IsTweening(box));

    const Vec2 halfway = other->Position();
    // Without a mode the tween is dropped where it stands: no jump to the end and no callback. The
    // update after it would have carried the move past its end.
    tweens.Kill(other);
    stage.Update(1);
    EXPECT_EQ(other->Position(), halfway);
    EXPECT_EQ(otherDone, 0);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDisposedEndsSilently) {
    int done = 0, updates = 0;
    auto handle = tweens.Move(*box, {100, 0}, 1).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
    stage.Update(0.1);
    box->Dispose();

    stage.Update(2);

    EXPECT_EQ(done, 0);
    // The one update comes from the 0.1 s step before the disposal; the tween makes no further
    // calls once its target is gone.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, RepeatsPlayAgainAndYoyoComesBack) {
    std::vector<float> seen;
    tweens.To(0.0f, 10.0f, 0.1f, [&](float v) { seen.push_back(v); })
        .SetEase(Ease::Linear)
        .SetRepeat(1, true);
    for (int i = 0; i < 6; ++i)
        stage.Update(0.05);

    EXPECT_EQ(seen, (std::vector<float>{5, 10, 5, 0}));
}

TEST_F(TweenTest, ChainedTweensStartFromTheCompletionOfThePrevious) {
    // The coin icon pulse: up to 1.8 in 0.1 s, then back to 1 in 0.1 s, both linear.
    tweens.ScaleTo(*box, {1.8f, 1.8f}, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
        // The new tween reads its start value here, when the first has just reached 1.8. It gains
        // no time from the update that creates it, so the scale is still 1.8 after that update and
        // passes 1.4 again one step later.
        tweens.ScaleTo(*box, {1, 1}, 0.1f).SetEase(Ease::Linear);
    });
    stage.Update(0.05);
    EXPECT_NEAR(box->Scale().x, 1.4f, 1e-5);
    stage.Update(0.05);
    EXPECT_NEAR(box->Scale().x, 1.8f, 1e-5);
    stage.Update(0.05);
    EXPECT_NEAR(box->Scale().x, 1.4f, 1e-5);
    stage.Update(0.05);
    EXPECT_NEAR(box->Scale().x, 1.0f, 1e-5);
    EXPECT_EQ(tweens.Count(), 0);
}

} // namespace
} // namespace mivo::test
