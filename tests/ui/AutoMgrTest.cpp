#include "ui/AutoMgr.h"

#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "data/PlayerPrefsMgr.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/SteppedEngine.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// One start of the app as far as the auto-open manager sees it: the splash's request, then the
// values written to the store, then a restart.
int StartOnce(test::SteppedEngine& engine, int& reviewQuestions) {
    MessageCenter bus;
    test::BusRecorder recorder{MsgID::CanReview};
    AutoMgr manager;
    manager.InitMgr();
    IMsgRst* result = Msg::Send(MsgID::AutoOpenWnd);
    EXPECT_NE(result, nullptr);
    EXPECT_EQ(result != nullptr ? result->I_() : 0, 1);
    reviewQuestions += recorder.Count(MsgID::CanReview);
    EXPECT_TRUE(PlayerPrefsMgr::Flush());
    const int stored = engine.Store().GetInt("AutoFirst").value_or(-1);
    engine.ReopenStore();
    PlayerPrefsMgr::ResetCache();
    return stored;
}

TEST(AutoMgr, CountsEveryStartAndAsksAboutTheReviewFromTheSecondOn) {
    test::SteppedEngine engine;
    int questions = 0;
    EXPECT_EQ(StartOnce(engine, questions), 1);
    EXPECT_EQ(questions, 0) << "the first start asks nothing";
    EXPECT_EQ(StartOnce(engine, questions), 2);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(StartOnce(engine, questions), 3);
    EXPECT_EQ(questions, 2);
}

} // namespace
} // namespace mivo
