/*
 * Drives GameCoreBase both through bus messages and by direct calls, and checks its status changes
 * and the messages it sends out. A small subclass supplies the tag, a live bus carries the
 * traffic, and a recorder captures the outgoing messages. Handlers are reachable over the bus only
 * between InitMgr and ResetMgr, so the fixture calls InitMgr before each test body.
 */
#include "core/GameCoreBase.h"

#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "tests/support/BusRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

using Status = GameCoreBase::GameCoreStatus;

// The tag is a plain field so that one module can play several game kinds in turn.
struct Module : GameCoreBase {
    int tag = 0;
    int Tag_() const override { return tag; }
};

// Member order matters: the bus is built before the module and recorder that use it, and is
// destroyed after them. The constructor body runs once all three exist.
class GameCoreBaseTest : public ::testing::Test {
protected:
    GameCoreBaseTest() { module.InitMgr(); }
    MessageCenter bus;
    Module module;
    test::BusRecorder recorder{
        {MsgID::OpenPauseWnd, MsgID::PlayClipSound, MsgID::CompleteTask, MsgID::TalloLog}};
};

TEST_F(GameCoreBaseTest, PauseAndPlayMessagesMoveTheStatus) {
    struct Case {
        Status from;
        MsgID send;
        Status to;
        bool pauseWindow;
    };
    // Just two rows change the status: Pause while PLAYER and Play while STOP. The rest pin down
    // that repeated or untimely messages are harmless, and that a second Pause does not open
    // another pause window.
    const Case cases[] = {
        {Status::PLAYER, MsgID::Pause, Status::STOP, true},
        {Status::NONE, MsgID::Pause, Status::NONE, false},
        {Status::OVER, MsgID::Pause, Status::OVER, false},
        {Status::STOP, MsgID::Pause, Status::STOP, false},
        {Status::STOP, MsgID::Play, Status::PLAYER, false},
        {Status::PLAYER, MsgID::Play, Status::PLAYER, false},
        {Status::NONE, MsgID::Play, Status::NONE, false},
        {Status::OVER, MsgID::Play, Status::OVER, false},
    };
    module.tag = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.from) << " + " << static_cast<int>(c.send));
        recorder.Clear();
        // Setting the status directly makes each row independent of the one before it.
        module.Status_ = c.from;
        IMsgRst* r = Msg::Send(c.send);
        ASSERT_NE(r, nullptr);
        // The answer is 1 even when the message changes nothing, so a sender cannot tell from it
        // whether the pause took effect.
        EXPECT_EQ(r->I_(), 1);
        EXPECT_EQ(module.Status_, c.to);
        EXPECT_EQ(recorder.Count(MsgID::OpenPauseWnd), c.pauseWindow ? 1 : 0);
        if (c.pauseWindow) {
            EXPECT_EQ(recorder.Last(MsgID::OpenPauseWnd).ints, std::vector<std::int64_t>{2})
                << "carries the tag";
        }
    }
}

TEST_F(GameCoreBaseTest, StartRunsWithTheStartSoundAndOverOrCloseEndsIt) {
    // Direct calls pass a null message, so these methods must work without reading one.
    EXPECT_EQ(module.Start(nullptr), nullptr);
    EXPECT_EQ(module.Status_, Status::PLAYER);
    ASSERT_EQ(recorder.Count(MsgID::PlayClipSound), 1);
    EXPECT_EQ(recorder.Last(MsgID::PlayClipSound).strings, std::vector<std::string>{"通用-开始"});
    EXPECT_EQ(module.Over(nullptr), nullptr);
    EXPECT_EQ(module.Status_, Status::OVER);
    // Starting again after Over shows that OVER is not final, and gives Close a running game to
    // end.
    module.Start(nullptr);
    EXPECT_EQ(module.Close(nullptr), nullptr);
    EXPECT_EQ(module.Status_, Status::OVER);
    module.Start(nullptr);
    module.Pause();
    EXPECT_EQ(module.Status_, Status::STOP);
    EXPECT_EQ(recorder.Count(MsgID::OpenPauseWnd), 0) << "the silent pause opens nothing";
}

TEST_F(GameCoreBaseTest, RestartCountsAGameAndLogsTheKnownModules) {
    // Tags 0 to 2 are the known modules; 3 and -1 probe just outside both ends. An unknown tag
    // still counts the game but sends no log entry.
    for (int tag : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(tag);
        recorder.Clear();
        module.tag = tag;
        EXPECT_EQ(module.Restart(nullptr), nullptr);
        const bool logged = tag >= 0 && tag <= 2;
        // This has to be an ASSERT, because the lines below index into the list and would read
        // past its end if a message were missing.
        ASSERT_EQ(recorder.Sent().size(), logged ? 2U : 1U);
        EXPECT_EQ(recorder.Sent()[0].id, MsgID::CompleteTask);
        EXPECT_EQ(recorder.Sent()[0].ints, (std::vector<std::int64_t>{4, 1, 1})) << "Daily_PlayGame, 1, add";
        if (logged) {
            EXPECT_EQ(recorder.Sent()[1].id, MsgID::TalloLog);
            EXPECT_EQ(recorder.Sent()[1].strings.at(0), "Enter_Game");
            EXPECT_FALSE(recorder.Sent()[1].strings.at(1).empty());
        }
    }
}

TEST_F(GameCoreBaseTest, ResetMgrDropsTheBindings) {
    module.ResetMgr();
    // Null means that nobody answered, unlike the 1 that a bound module gives in any status.
    EXPECT_EQ(Msg::Send(MsgID::Pause), nullptr);
    EXPECT_EQ(module.OnUpdate(16), true);
}

struct Overriding : GameCoreBase {
    int pauses = 0;
    IMsgRst* Pause(IMsg* msg) override {
        ++pauses;
        return GameCoreBase::Pause(msg);
    }
};

// InitMgr is run by the base class, yet its binding has to go through the virtual call; binding
// the base version directly would leave the count at 0.
TEST(GameCoreBaseOverrides, BoundMessagesReachTheSubclass) {
    MessageCenter bus;
    Overriding module;
    module.InitMgr();
    Msg::Send(MsgID::Pause);
    EXPECT_EQ(module.pauses, 1);
}

} // namespace
} // namespace mivo
