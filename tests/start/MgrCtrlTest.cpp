/*
 * Checks how MgrCtrl builds its managers in two groups, registers them on the message bus and
 * ticks them. Constructing the controller creates the first group; sending InitMgrCtrl creates the
 * second. Expected names are held as ordered lists, since the order of creation, registration and
 * ticking is part of what is checked. Managers, registered messagers and tickers are separate
 * lists because not every manager is in all three.
 */
#include "start/MgrCtrl.h"

#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "core/PoolsMgr.h"
#include "data/TimeMgr.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// Dereferencing inside typeid gives the dynamic class, so a base pointer still yields the
// manager's own name. The six characters of "mivo::" are cut off: "mivo::UIRoot" becomes "UIRoot".
// The pointer must not be null.
template <class T> std::string NameOf(T* object) {
    std::string name = PoolsMgr::TypeName(typeid(*object));
    return name.rfind("mivo::", 0) == 0 ? name.substr(6) : name;
}

template <class T> Names NamesOf(const std::vector<T*>& objects) {
    Names names;
    for (T* object : objects)
        names.push_back(NameOf(object));
    return names;
}

const Names FirstGroup = {"MessageCenter", "LoadTableMgr", "UIRoot", "SplashLogic",
                          "AnalyseMgr",    "UserSDKMgr",   "PhbMrg"};
const Names SecondGroup = {"LogMgr",    "UIPkgMgr",    "AdsCtrl",    "PauseMgr", "ShaderUtils", "ShopMgr",
                           "SoundMgr",  "VibratorMgr", "SettingMgr", "GoodMgr",  "ShareMgr",    "ChengjiuMgr",
                           "MainLogic", "BeizerMgr",   "AutoMgr",    "StopMgr",  "EvenListent"};
// MessageCenter and UserSDKMgr are managers but not messagers, while the controller registers
// itself, after the managers of its first group.
const Names FirstRegistrations = {"LoadTableMgr", "UIRoot", "SplashLogic", "AnalyseMgr", "PhbMrg", "MgrCtrl"};
const Names SecondRegistrations = {"LogMgr",      "AdsCtrl",    "PauseMgr", "ShopMgr",  "SoundMgr",
                                   "VibratorMgr", "SettingMgr", "GoodMgr",  "ShareMgr", "ChengjiuMgr",
                                   "MainLogic",   "BeizerMgr",  "AutoMgr",  "StopMgr",  "EvenListent"};
// The bus leads so that old results are recycled before any other manager ticks.
const Names FirstTicks = {"MessageCenter", "UIRoot", "PhbMrg"};
const Names SecondTicks = {"AdsCtrl", "GoodMgr", "BeizerMgr", "EvenListent"};

Names Join(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The timer is added before the controller is built, since the controller attaches its tick to it.
// The controller is released first, while the timer still exists to detach from.
class MgrCtrlTest : public ::testing::Test {
protected:
    MgrCtrlTest() {
        main.AddComponent<TimeMgr>();
        ctrl = std::make_unique<MgrCtrl>();
    }
    ~MgrCtrlTest() override { ctrl.reset(); }

    test::SteppedEngine engine;
    eng::GameObject& main = engine.GetScene().CreateObject("main");
    std::unique_ptr<MgrCtrl> ctrl;
};

TEST_F(MgrCtrlTest, BeforeInitMgrCtrlOnlyTheFirstGroupExistsAndTicks) {
    EXPECT_EQ(NamesOf(ctrl->Managers()), FirstGroup);
    ASSERT_NE(MessageCenter::Inst_, nullptr);
    EXPECT_EQ(NamesOf(MessageCenter::Inst_->Messagers()), FirstRegistrations);
    EXPECT_EQ(NamesOf(ctrl->Tickers()), FirstTicks);
    EXPECT_FALSE(ctrl->SecondGroupCreated());
}

TEST_F(MgrCtrlTest, InitMgrCtrlCreatesTheSecondGroupInsideItsOwnDispatch) {
    // The second group registers while the bus is still dispatching this message, so the list of
    // messagers grows during the send. All of it must be in place when Send returns.
    IMsgRst* r = Msg::Send(MsgID::InitMgrCtrl);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 1);
    EXPECT_EQ(NamesOf(ctrl->Managers()), Join(FirstGroup, SecondGroup));
    EXPECT_EQ(NamesOf(MessageCenter::Inst_->Messagers()), Join(FirstRegistrations, SecondRegistrations));
    EXPECT_EQ(NamesOf(ctrl->Tickers()), Join(FirstTicks, SecondTicks)) << "the bus first in every tick";
    EXPECT_NE(ctrl->Find<MessageCenter>(), nullptr);
}

TEST_F(MgrCtrlTest, ARepeatedInitMgrCtrlBuildsNoSecondSet) {
    Msg::Send(MsgID::InitMgrCtrl);
    IMsgRst* again = Msg::Send(MsgID::InitMgrCtrl);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->I_(), 1);
    // 7 + 17 managers and 6 + 15 registrations, the same totals as after a single message.
    EXPECT_EQ(ctrl->Managers().size(), 24U);
    EXPECT_EQ(MessageCenter::Inst_->Messagers().size(), 21U);
}

TEST_F(MgrCtrlTest, TheSecondGroupAnswersTheStartFlow) {
    Msg::Send(MsgID::InitMgrCtrl);
    struct Case {
        MsgID id;
        bool answers;
        int value;
    };
    const Case cases[] = {
        {MsgID::OpenSplash, true, 0},  {MsgID::OpenLoadingWnd, false, 0}, {MsgID::OpenMain, true, 1},
        {MsgID::OpenExitWnd, true, 1}, {MsgID::TaskRed, true, 1},         {MsgID::GetTableStatus, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // A result is valid only until the next tick recycles it, so it is read at once.
        IMsgRst* r = Msg::Send(c.id);
        ASSERT_EQ(r != nullptr, c.answers);
        if (r != nullptr) {
            EXPECT_EQ(r->I_(), c.value);
        }
    }
}

TEST_F(MgrCtrlTest, TheTimerTicksTheBusEveryFrameEvenBelowSixteenMilliseconds) {
    IMsgRst* r = Msg::Send(MsgID::InitMgrCtrl);
    ASSERT_FALSE(r->Reseted_);
    // The 5 ms frame counts as 0 ms for the timer, yet the tick must still happen, or results
    // would pile up on fast frames.
    engine.StepFrames(5ms); // a 0 ms tick
    EXPECT_TRUE(r->Reseted_) << "results are recycled at the start of the next tick";
    EXPECT_EQ(MessageCenter::Inst_->PendingResults(), 0U);
}

TEST_F(MgrCtrlTest, GoingAwayUnregistersTheTickAndEveryManager) {
    Msg::Send(MsgID::InitMgrCtrl);
    ctrl.reset();
    EXPECT_EQ(MessageCenter::Inst_, nullptr);
    // The timer keeps one entry where the controller's tick was, so the count is 1, not 0.
    EXPECT_EQ(TimeMgr::Instance->EventCount(TimeState::Index), 1U) << "a silent placeholder";
    engine.StepFrames(16ms, 3); // nothing may reach the controller now
    // With the bus gone, sending returns null instead of failing.
    EXPECT_EQ(Msg::Send(MsgID::OpenMain), nullptr);
}

TEST(MgrCtrlWithoutTimer, StillBuildsItsManagers) {
    // Makes sure no timer from another test is still alive, which would defeat the case.
    ASSERT_EQ(TimeMgr::Instance, nullptr);
    MgrCtrl ctrl;
    EXPECT_EQ(ctrl.Managers().size(), 7U);
    // Without a timer nobody calls the tick, so it is called by hand to show that it works alone.
    ctrl.OnUpdate(16, 0);
}

} // namespace
} // namespace mivo
