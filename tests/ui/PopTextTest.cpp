/*
 * Checks the pooled floating texts and the counting number label. The floating texts are fetched
 * with Get, animated by running the window fixture's clock, and go back to their pool on their
 * own, so tests run long enough for each one to return before they end. The pool hands the same
 * object out again, which is why state left on a text would show up in its next use. The label
 * tests need no stage: they feed milliseconds straight into OnUpdate.
 */
#include "core/Msg.h"
#include "core/PoolsMgr.h"
#include "data/LgeMgr.h"
#include "data/MutilLge.h"
#include "engine/Resources.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/TextField.h"
#include "ui/Pop2Txt.h"
#include "ui/PopTxt.h"
#include "ui/UILabelInt.h"

#include <gtest/gtest.h>
#include <ostream>

namespace mivo {
namespace {

class PopTextTest : public test::WindowTest {};

TEST_F(PopTextTest, TheHeightIndexChoosesHowFarANoticeRises) {
    // The rise is symmetric around index 2, and an index outside 0 to 4 gives none. For index 2
    // the label ends at 800 - 80 = 720.
    const std::pair<int, float> cases[] = {{0, 60}, {1, 70}, {2, 80}, {3, 70}, {4, 60}, {5, 0}, {-1, 0}};
    for (auto [height, rise] : cases) {
        SCOPED_TRACE(height);
        Pop2Txt* pop = Pop2Txt::Get({375, 800}, "hi", 0.5f, nullptr, height);
        ASSERT_NE(pop, nullptr);
        RunFor(1000);
        EXPECT_NEAR(pop->label->Y(), 800 - rise, 0.01);
        // Together with the second above, this outlasts the notice's whole life, so the next round
        // does not start while it is still on show.
        RunFor(2500);
    }
}

TEST_F(PopTextTest, ANoticeShowsRisesFadesAndGoesBackToItsPoolForReuse) {
    tk::Component& layer = stage.Root();
    // A null parent puts the label straight on the stage's root.
    Pop2Txt* pop = Pop2Txt::Get({375, 800}, "Saved", 0.5f, nullptr, 0);
    ASSERT_NE(pop, nullptr);
    tk::Component* label = pop->label.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), &layer);
    EXPECT_EQ(label->Position(), (tk::Vec2{375, 800}));
    EXPECT_TRUE(label->PivotIsAnchor());
    EXPECT_FALSE(label->Touchable());
    EXPECT_EQ(pop->title1->Text(), "Saved");
    // Changes the colour so that the check for white after the return proves that it is reset.
    pop->SetColor({1, 0, 0, 1});

    RunFor(2400);
    EXPECT_NEAR(label->Alpha(), 0, 0.02);
    EXPECT_EQ(label->Parent(), &layer) << "it waits `time` seconds after the fade";
    // The time of 0.5 s runs after the fade at about 2400 ms, so the notice is due back near 2900
    // ms; this run ends at 2960 ms.
    RunFor(560);
    // The notice may still be read after its return because the pool keeps the object instead of
    // destroying it.
    EXPECT_TRUE(pop->Reseted_);
    EXPECT_EQ(label->Parent(), nullptr);
    EXPECT_EQ(label->Position(), (tk::Vec2{-5000, -5000}));
    EXPECT_EQ(pop->title1->Text(), "");
    EXPECT_EQ(pop->title1->Style().color, (tk::Color{1, 1, 1, 1}));

    const int created = PoolsMgr::Pool<Pop2Txt>().CreateCount;
    Pop2Txt* again = Pop2Txt::Get({100, 100}, "Again", 0, nullptr, 1);
    // An unchanged count shows that the second notice came from the pool and was not newly made.
    EXPECT_EQ(PoolsMgr::Pool<Pop2Txt>().CreateCount, created);
    EXPECT_EQ(again, pop);
    EXPECT_EQ(again->label.Get(), label) << "the label is made once per notice";
    EXPECT_FLOAT_EQ(label->Alpha(), 1);
    RunFor(3000);
}

TEST_F(PopTextTest, ANoticeWhoseLabelWasDestroyedWithItsParentStaysOutOfThePool) {
    auto parent = std::make_unique<tk::Component>();
    tk::Component* holder = stage.Root().AddChild(std::move(parent));
    Pop2Txt* pop = Pop2Txt::Get({0, 0}, "x", 0.1f, holder, 0);
    ASSERT_NE(pop, nullptr);
    // Disposing the holder takes the label with it while the notice is still running. The notice's
    // own reference then turns empty instead of dangling.
    holder->Dispose();
    RunFor(3000);
    EXPECT_FALSE(pop->label);
    // A notice without a label could not be shown again, so it is not reset for reuse.
    EXPECT_FALSE(pop->Reseted_);
}

TEST_F(PopTextTest, CoinIncomeShowsTheLocalisedNoticeAtTheScreenCentre) {
    test::ResourceRoot assets(MIVO_TEST_ASSETS);
    // Language state is static, so it is reset before the message is sent and again at the end, to
    // keep this test and others independent.
    LgeMgr::Reset();
    MutilLge::Reset();
    Msg::InComeCoins(5, "test");
    const tk::Component* shown = nullptr;
    // The notice is made inside the message handler and not returned, so it is found by its text
    // among the root's children.
    for (int i = 0; i < stage.Root().NumChildren(); ++i)
        if (const tk::Component* c = stage.Root().ChildAt(i)->AsComponent())
            if (const auto* t = c->GetChild<tk::TextField>("title1"); t && t->Text() == "You got +5 coins")
                shown = c;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Position(), AppParam::offxy);
    RunFor(3000);
    LgeMgr::Reset();
    MutilLge::Reset();
}

TEST_F(PopTextTest, ADirectedTextRisesOrSinksAndRunsItsCallbackOnceAfterGoingBack) {
    struct Case {
        bool up;
        float size;
        float y;
        int moved;    // ms until the move has ended
        int returned; // ms until it is back in the pool
    };
    // From 800 the text moves 70 units either way. The scale of 1.5 passed to Get below takes
    // effect only for the rising text; the sinking one settles at 1.
    for (const Case& c : {Case{true, 1.5f, 730, 2800, 2960}, Case{false, 1, 870, 1850, 2010}}) {
        SCOPED_TRACE(c.up);
        PopTxt* pop = PopTxt::Get({375, 800}, "Combo", 0.2f, nullptr, c.up, 1.5f);
        ASSERT_NE(pop, nullptr);
        int calls = 0;
        // The callback refers to a local of this loop round, so the text has to be back in its
        // pool before the round ends.
        pop->SetCb([&calls] { ++calls; });
        EXPECT_EQ(pop->label->Scale(), (tk::Vec2{0, 0}));
        RunFor(400);
        EXPECT_NEAR(pop->label->Scale().x, c.size, 0.01);
        RunFor(c.moved - 400);
        EXPECT_NEAR(pop->label->Y(), c.y, 0.01);
        // The end of the move is not yet the end of the text: the callback waits for the return to
        // the pool, 160 ms later at the latest.
        EXPECT_EQ(calls, 0);
        RunFor(c.returned - c.moved);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(pop->Reseted_);
        RunFor(1000);
        EXPECT_EQ(calls, 1);
    }
}

TEST(UILabelInt, GroupsDigitsInThrees) {
    // The minus sign is not a digit of a group, so -100 gets no comma. The smallest int is written
    // as a subtraction because 2147483648 does not fit an int, and it has no positive counterpart
    // to format instead.
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {1234567, "1,234,567"},
                                                 {-1234, "-1,234"},
                                                 {-100, "-100"},
                                                 {-2147483647 - 1, "-2,147,483,648"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(UILabelInt::AddSign(value), text) << value;
}

struct CountCase {
    int from;
    int to;
    int steps;
    // The whole sequence of values, with the starting value as its first entry.
    std::vector<int> shown;
    int stepTime;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe a failing
// case in words instead of raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.from << " to " << c.to << " in " << c.steps << " steps";
}

class UILabelIntCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(UILabelIntCount, ShowsEveryIntermediateValueOnePerStep) {
    const CountCase& c = GetParam();
    tk::TextField text;
    UILabelInt counter(&text);
    counter.SetValueNow(c.from);
    int started = 0;
    int ended = 0;
    counter.SetValue(
        c.to, 0, [&] { ++started; }, [&] { ++ended; }, 60, c.steps);
    // The step time is settled within SetValue, before any update.
    EXPECT_EQ(counter.MaxTime_, c.stepTime);
    std::vector<int> shown;
    std::string last = text.Text();
    // The limit makes a counter that never ends fail the check below instead of hanging; the
    // longest case needs about 600 ms.
    for (int ms = 0; ms < 10000 && ended == 0; ms += 1) {
        counter.OnUpdate(1);
        if (text.Text() != last || shown.empty()) {
            last = text.Text();
            shown.push_back(std::stoi(std::string(last.begin(), std::remove(last.begin(), last.end(), ','))));
        }
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(counter.Arrays_, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, UILabelIntCount,
    ::testing::Values(CountCase{0, 100, 4, {0, 25, 50, 75, 100}, 60}, CountCase{7, 7, 3, {7, 7, 7, 7}, 60},
                      CountCase{0, 2, 10, {0, 1, 2}, 300}, CountCase{5, 3, 10, {5, 4, 3}, 300},
                      CountCase{10, 0, 5, {10, 8, 6, 4, 2, 0}, 60}),
    [](const ::testing::TestParamInfo<CountCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so a minus sign
        // becomes "m". The first case is called From0To100In4.
        const auto name = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
        return "From" + name(info.param.from) + "To" + name(info.param.to) + "In" +
               std::to_string(info.param.steps);
    });

TEST(UILabelInt, WaitsBeforeTheFirstStepAndStartsOnce) {
    tk::TextField text;
    UILabelInt counter(&text);
    counter.SetValueNow(1);
    EXPECT_EQ(text.Text(), "1");
    int started = 0;
    counter.SetValue(
        3, 100, [&] { ++started; }, nullptr, 50, 2);
    counter.OnUpdate(96);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(counter.IsStart_);
    // The clock passes the 100 ms delay at 112 ms. Counting starts, but the first value in the
    // sequence is the old one, so the text is still 1.
    counter.OnUpdate(16);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(text.Text(), "1");
    for (int i = 0; i < 20; ++i)
        counter.OnUpdate(16);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(text.Text(), "3");
}

} // namespace
} // namespace mivo
