/*
 * Checks the dispatch contract of the message bus. A send walks the registered messagers in order,
 * keeps the last result for the sender, and recycles the message when the walk ends. Results live
 * longer: they queue on the bus and return to their pools at the next OnUpdate. The tests keep
 * pointers to pooled records and read their Reseted_ flag to see which stage a record has reached.
 * Messagers find the bus through the static MessageCenter::Inst_, so one must be alive for a send
 * to reach anyone.
 */
#include "core/MessageCenter.h"

#include "core/MessagerBase.h"
#include "core/Msg.h"
#include "core/PoolsMgr.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mivo {
namespace {

// A messager whose handlers the test writes inline.
struct Probe : MessagerBase {
    using MessagerBase::Bind;
};

// The bus is a fixture member, so it outlives the messagers declared inside a test body, and these
// can still unregister from it when they are destroyed.
class MessageCenterTest : public ::testing::Test {
protected:
    MessageCenter bus;
};

TEST_F(MessageCenterTest, RunsEveryHandlerInRegistrationOrderAndReturnsTheLastResult) {
    std::vector<std::string> order;
    // Construction registers a messager, so first precedes second on the bus; binding them the
    // other way round below tells the two orders apart.
    Probe first, second;
    second.Bind(MsgID::SetTx, [&](IMsg*) {
        order.push_back("second");
        return MsgRstInt::Get(2);
    });
    first.Bind(MsgID::SetTx, [&](IMsg*) {
        order.push_back("first");
        return MsgRstInt::Get(1);
    });

    IMsgRst* r = Msg::Send(MsgID::SetTx);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}))
        << "registration order, not binding order";
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 2);
    EXPECT_EQ(bus.PendingResults(), 2U) << "both results wait for the next update";
    bus.OnUpdate(16);
    EXPECT_EQ(bus.PendingResults(), 0U);
    // The pointer may still be read here because recycling clears a record and keeps it in its
    // pool instead of freeing it.
    EXPECT_TRUE(r->Reseted_);
}

TEST_F(MessageCenterTest, WithoutNeedCbValueTheSenderGetsAnIntegerZero) {
    Probe probe;
    IMsgRst* own = nullptr;
    // The handler stores its own result so that the test can follow a record the sender does not
    // receive.
    probe.Bind(MsgID::GetCoin, [&](IMsg*) { return own = MsgRstInt::One(); });

    // The false argument asks for no callback value. The sender still gets a non-null record, so
    // it can read I_() or B_() without a null check.
    IMsgRst* r = MessageCenter::SendMessage(MsgNil::Get(MsgID::GetCoin), false);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, own);
    EXPECT_EQ(r->I_(), 0);
    EXPECT_FALSE(r->B_());
    bus.OnUpdate(0);
    EXPECT_TRUE(own->Reseted_) << "the handler's own result goes back to its pool as well";
    EXPECT_TRUE(r->Reseted_);
}

TEST_F(MessageCenterTest, ASendNobodyHandlesReturnsNullAndStillRecyclesTheMessage) {
    Probe probe;
    // The probe handles a different identifier, so the walk does visit a messager and finds
    // nothing to call.
    probe.Bind(MsgID::OpenMain, [](IMsg*) { return MsgRstInt::One(); });
    MsgInt* msg = MsgInt::Get(MsgID::AdsPos, 3);
    EXPECT_EQ(Msg::Send(msg), nullptr);
    EXPECT_TRUE(msg->Reseted_);
    EXPECT_EQ(msg->Value_, 0);
    EXPECT_EQ(bus.PendingResults(), 0U);
}

TEST_F(MessageCenterTest, HandlersReadThePayloadAndTheMessageIsRecycledAfterTheDispatch) {
    Probe probe;
    int seen = 0;
    // Starts as true so that the check below fails if the handler does not run.
    bool pooledDuringCall = true;
    MsgInt* sent = nullptr;
    probe.Bind(MsgID::AdsPos, [&](IMsg* m) {
        seen = static_cast<MsgInt*>(m)->Value_;
        pooledDuringCall = m->Reseted_;
        return nullptr;
    });
    sent = MsgInt::Get(MsgID::AdsPos, 4);
    EXPECT_EQ(Msg::Send(sent), nullptr) << "a handler that returns null answers nothing";
    EXPECT_EQ(seen, 4);
    EXPECT_FALSE(pooledDuringCall);
    EXPECT_TRUE(sent->Reseted_);
    EXPECT_EQ(bus.PendingResults(), 0U) << "a null result contributes nothing to recycling";
}

TEST_F(MessageCenterTest, MessagersRegisteredDuringADispatchAreAskedInTheSameWalk) {
    std::vector<std::unique_ptr<Probe>> created;
    std::vector<std::string> order;
    Probe creator;
    creator.Bind(MsgID::InitMgrCtrl, [&](IMsg*) {
        order.push_back("creator");
        for (int i = 0; i < 2; ++i) {
            // New messagers join the end of the list while it is being walked, so the walk has to
            // cope with a list that grows under it. The last one made answers 10 + 1 = 11, which
            // replaces the creator's 1.
            auto& p = created.emplace_back(std::make_unique<Probe>());
            // The index is captured by value because this handler runs after the loop variable is
            // gone.
            p->Bind(MsgID::InitMgrCtrl, [&order, i](IMsg*) {
                order.push_back("new" + std::to_string(i));
                return MsgRstInt::Get(10 + i);
            });
        }
        return MsgRstInt::One();
    });
    IMsgRst* r = Msg::Send(MsgID::InitMgrCtrl);
    EXPECT_EQ(order, (std::vector<std::string>{"creator", "new0", "new1"}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 11);
    EXPECT_EQ(bus.Messagers().size(), 3U);
}

TEST_F(MessageCenterTest, AResultStaysReadableUntilTheNextUpdateAndIsThenReused) {
    Probe probe;
    int next = 5;
    probe.Bind(MsgID::GetCoin, [&](IMsg*) { return MsgRstInt::Get(next++); });
    // Records left over from other tests could be handed out in place of the one under test, so
    // the pool is emptied first.
    PoolsMgr::Pool<MsgRstInt>().ClearAll();

    IMsgRst* r = Msg::Send(MsgID::GetCoin);
    Msg::Send(MsgID::OpenMain); // other traffic in the same frame leaves it alone
    EXPECT_EQ(r->I_(), 5);
    bus.OnUpdate(16);
    EXPECT_TRUE(r->Reseted_);
    EXPECT_EQ(r->I_(), 0) << "cleared on its way back to the pool";
    IMsgRst* again = Msg::Send(MsgID::GetCoin);
    EXPECT_EQ(again, r) << "the same record serves the next send";
    EXPECT_EQ(again->I_(), 6);
}

TEST_F(MessageCenterTest, NestedSendsDispatchFullyInsideTheOuterHandler) {
    Probe probe;
    std::vector<std::string> order;
    probe.Bind(MsgID::OpenMain, [&](IMsg*) {
        order.push_back("outer in");
        // The inner result can be read at once and stays valid for the rest of the outer handler,
        // since nothing is recycled before the next update.
        IMsgRst* inner = Msg::Send(MsgID::PlayClipSound, std::string_view("click"));
        order.push_back("outer got " + inner->S_());
        return MsgRstInt::One();
    });
    probe.Bind(MsgID::PlayClipSound, [&](IMsg* m) {
        order.push_back("inner " + static_cast<MsgString*>(m)->Value_);
        return MsgRstStr::Get("played");
    });
    IMsgRst* r = Msg::Send(MsgID::OpenMain);
    EXPECT_EQ(order, (std::vector<std::string>{"outer in", "inner click", "outer got played"}));
    EXPECT_EQ(r->I_(), 1);
    // The nested and the outer send each queue one result.
    EXPECT_EQ(bus.PendingResults(), 2U);
}

TEST_F(MessageCenterTest, AForwardedResultIsQueuedTwiceButPooledOnce) {
    Probe probe;
    probe.Bind(MsgID::GetMeName, [](IMsg*) { return MsgRstStr::Get("me"); });
    // Passing on the inner result puts the same pointer in the queue once for each send.
    probe.Bind(MsgID::GetMeCountry, [](IMsg*) { return Msg::Send(MsgID::GetMeName); });
    PoolsMgr::Pool<MsgRstStr>().ClearAll();
    IMsgRst* r = Msg::Send(MsgID::GetMeCountry);
    EXPECT_EQ(r->S_(), "me");
    EXPECT_EQ(bus.PendingResults(), 2U);
    bus.OnUpdate(16);
    // Recycling must ignore a record that is already back. A second entry in the pool would give
    // two later callers the same record, and each would overwrite the other's data.
    EXPECT_EQ(PoolsMgr::Pool<MsgRstStr>().QueueCount(), 1U);
    EXPECT_NE(MsgRstStr::Get("a"), MsgRstStr::Get("b")) << "never handed out twice";
}

TEST_F(MessageCenterTest, ThrowingHandlerStillHandsTheMessageBack) {
    Probe probe;
    // The return type is spelled out because a body that only throws would be deduced as returning
    // void.
    probe.Bind(MsgID::OpenShop, [](IMsg*) -> IMsgRst* { throw std::runtime_error("broken"); });
    MsgNil* msg = MsgNil::Get(MsgID::OpenShop);
    EXPECT_THROW(Msg::Send(msg), std::runtime_error);
    EXPECT_TRUE(msg->Reseted_);
}

TEST_F(MessageCenterTest, DestroyedMessagersLeaveTheBus) {
    auto gone = std::make_unique<Probe>();
    gone->Bind(MsgID::OpenMain, [](IMsg*) { return MsgRstInt::Get(7); });
    Probe stays;
    // The list is now gone, stays, gone. Destruction must clear both entries, as a leftover one
    // would be a dangling pointer on the next send.
    gone->InitBind(); // registered twice: both registrations go with it
    ASSERT_EQ(bus.Messagers().size(), 3U);
    gone.reset();
    EXPECT_EQ(bus.Messagers(), (std::vector<MessagerBase*>{&stays}));
    EXPECT_EQ(Msg::Send(MsgID::OpenMain), nullptr);
}

TEST_F(MessageCenterTest, ResetMgrUnregistersEveryMessager) {
    Probe a, b;
    a.Bind(MsgID::OpenMain, [](IMsg*) { return MsgRstInt::One(); });
    // The messagers themselves stay alive, and a keeps its handler; only their place on the bus is
    // lost.
    bus.ResetMgr();
    EXPECT_TRUE(bus.Messagers().empty());
    EXPECT_EQ(Msg::Send(MsgID::OpenMain), nullptr);
}

TEST(MessageCenterAbsent, SendsWithoutABusReturnNullAndRecycleTheMessage) {
    // Uses no fixture, since that would create a bus. The check also confirms that earlier tests
    // left none behind.
    ASSERT_EQ(MessageCenter::Inst_, nullptr);
    MsgString* msg = MsgString::Get(MsgID::PlayClipSound, "x");
    EXPECT_EQ(Msg::Send(msg), nullptr);
    EXPECT_TRUE(msg->Reseted_);
}

TEST(MessageCenterLifetime, TheNewestLiveBusIsTheRunningOne) {
    auto older = std::make_unique<MessageCenter>();
    {
        MessageCenter newer;
        EXPECT_EQ(MessageCenter::Inst_, &newer);
        // A bus may clear the static pointer only if it points to itself; clearing it regardless
        // would cut off the newer bus.
        older.reset();
        EXPECT_EQ(MessageCenter::Inst_, &newer) << "destroying an older bus leaves the running one";
    }
    EXPECT_EQ(MessageCenter::Inst_, nullptr);
}

} // namespace
} // namespace mivo
