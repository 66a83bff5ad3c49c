/*
 * Checks how a messager stores its handlers and joins or leaves the bus, above all while one of
 * its own handlers is running. Construction registers it unless registration is deferred, Bind
 * adds handlers by identifier, and a send looks them up one messager at a time. The later tests
 * change bindings, or destroy the messager, in the middle of a walk and pin down which handlers
 * still run. Both the running handler and the walk have to survive such changes.
 */
#include "core/MessagerBase.h"

#include "core/MessageCenter.h"
#include "core/Msg.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

struct Probe : MessagerBase {};

// Stays off the bus until InitBind is called.
struct Deferred : MessagerBase {
    Deferred() : MessagerBase(Registration::Deferred) {}
};

// The probe is registered first in each test, ahead of messagers declared in the test body; the
// order checks below rely on this.
class MessagerBaseTest : public ::testing::Test {
protected:
    MessageCenter bus;
    Probe probe;
};

// Returns -1 when nobody answered, so handlers used with it should not answer -1 themselves.
int Answer(MsgID id) {
    IMsgRst* r = Msg::Send(id);
    return r == nullptr ? -1 : r->I_();
}

TEST_F(MessagerBaseTest, RegistersItselfWhenConstructed) {
    EXPECT_EQ(bus.Messagers(), (std::vector<MessagerBase*>{&probe}));
    Deferred later;
    EXPECT_EQ(bus.Messagers().size(), 1U) << "a deferred messager registers only when it says so";
    later.InitBind();
    EXPECT_EQ(bus.Messagers().back(), &later);
}

TEST_F(MessagerBaseTest, TheFirstBindingOfAnIdentifierWins) {
    probe.Bind(MsgID::OpenMain, [](IMsg*) { return MsgRstInt::Get(1); });
    // The second Bind is dropped without an error. Replacing a handler takes an Unbind first.
    probe.Bind(MsgID::OpenMain, [](IMsg*) { return MsgRstInt::Get(2); });
    EXPECT_EQ(Answer(MsgID::OpenMain), 1);
    EXPECT_EQ(probe.BoundCount(), 1U);
}

TEST_F(MessagerBaseTest, RawAndNamedIdentifiersAddressTheSameHandler) {
    // 35 is the numeric value of OpenMain, so both spellings must reach one entry.
    probe.Bind(std::uint16_t{35}, [](IMsg*) { return MsgRstInt::Get(3); });
    const MsgHandler* found = nullptr;
    EXPECT_TRUE(probe.TryValue(ToValue(MsgID::OpenMain), found));
    ASSERT_NE(found, nullptr);
    probe.Unbind(MsgID::OpenMain);
    EXPECT_FALSE(probe.TryValue(35, found));
}

TEST_F(MessagerBaseTest, FindsHandlersAcrossTheWholeIdentifierRange) {
    // The identifiers sit at both ends of the 16-bit range and on either side of 64, 128 and 256.
    // The absent ones tried later are direct neighbours, which catches lookups that are off by one
    // or that mix up close values.
    const std::uint16_t ids[] = {0, 1, 63, 64, 127, 128, 255, 256, 1000, 65535};
    for (std::uint16_t id : ids)
        probe.Bind(id, [id](IMsg*) { return MsgRstInt::Get(id); });
    for (std::uint16_t id : ids) {
        SCOPED_TRACE(id);
        IMsgRst* r = Msg::Send(MsgNil::Get(static_cast<MsgID>(id)));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->I_(), id);
    }
    const MsgHandler* found = nullptr;
    for (std::uint16_t id : {2, 62, 65, 254, 257, 65534})
        EXPECT_FALSE(probe.TryValue(id, found)) << id;
    // Removing one entry must not hide the others, whether they lie below it or above it.
    probe.Unbind(std::uint16_t{64});
    EXPECT_FALSE(probe.TryValue(64, found));
    EXPECT_TRUE(probe.TryValue(63, found));
    EXPECT_TRUE(probe.TryValue(1000, found));
}

TEST_F(MessagerBaseTest, UnbindAllKeepsTheMessagerRegistered) {
    probe.Bind(MsgID::Pause, [](IMsg*) { return MsgRstInt::Get(1); });
    // Bindings and registration are separate: after UnbindAll a new Bind is enough, with no
    // further InitBind.
    probe.UnbindAll();
    EXPECT_EQ(Answer(MsgID::Pause), -1);
    EXPECT_EQ(bus.Messagers().size(), 1U);
    probe.Bind(MsgID::Pause, [](IMsg*) { return MsgRstInt::Get(4); });
    EXPECT_EQ(Answer(MsgID::Pause), 4);
}

TEST_F(MessagerBaseTest, DestroyUnregistersOnce) {
    // Adds a second registration, so two Destroy calls are needed before the bus is empty.
    // Destroying the object, in contrast, removes all its registrations.
    probe.InitBind();
    probe.Bind(MsgID::Play, [](IMsg*) { return MsgRstInt::One(); });
    probe.Destroy();
    EXPECT_EQ(bus.Messagers().size(), 1U) << "Destroy removes the first registration only";
    probe.Destroy();
    EXPECT_TRUE(bus.Messagers().empty());
    EXPECT_EQ(Answer(MsgID::Play), -1);
}

TEST_F(MessagerBaseTest, AHandlerMayRebindOrUnbindItsOwnMessagerWhileItRuns) {
    std::vector<int> calls;
    probe.Bind(MsgID::AutoOpenWnd, [&](IMsg*) {
        calls.push_back(1);
        // The handler unbinds itself and still uses its captured references afterwards, so the bus
        // must keep the running callable alive until it returns.
        probe.Unbind(MsgID::AutoOpenWnd);
        for (std::uint16_t id = 100; id < 140; ++id) // grow the table under the running handler
            probe.Bind(id, [](IMsg*) { return nullptr; });
        // The replacement takes effect from the next send: the first send records 1 and 3 and
        // answers 1, the second records 2 and answers 2.
        probe.Bind(MsgID::AutoOpenWnd, [&](IMsg*) {
            calls.push_back(2);
            return MsgRstInt::Get(2);
        });
        calls.push_back(3);
        return MsgRstInt::Get(1);
    });
    EXPECT_EQ(Answer(MsgID::AutoOpenWnd), 1);
    EXPECT_EQ(Answer(MsgID::AutoOpenWnd), 2);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 2}));
}

TEST_F(MessagerBaseTest, AHandlerMayDestroyItsOwnMessagerWhileItRuns) {
    auto doomed = std::make_unique<Probe>();
    int after = 0;
    doomed->Bind(MsgID::ClosePinlo, [&doomed](IMsg*) {
        // The messager is gone before the handler returns, so the dispatch may not touch it
        // afterwards, yet the result still has to reach the sender.
        doomed.reset();
        return MsgRstInt::Get(8);
    });
    IMsgRst* r = Msg::Send(MsgID::ClosePinlo);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 8);
    EXPECT_EQ(bus.Messagers(), (std::vector<MessagerBase*>{&probe}));
    probe.Bind(MsgID::ClosePinlo, [&](IMsg*) { return MsgRstInt::Get(++after); });
    EXPECT_EQ(Answer(MsgID::ClosePinlo), 1);
}

TEST_F(MessagerBaseTest, ChangesMadeByAHandlerApplyToTheRestOfTheSameWalk) {
    Probe second, third;
    std::vector<std::string> order;
    probe.Bind(MsgID::OpenHistory, [&](IMsg*) {
        order.emplace_back("first");
        // The walk looks up each messager's handler when it gets there, not up front. So second,
        // bound just now, runs and third, unbound just now, is skipped, which makes 2 the last
        // result.
        second.Bind(MsgID::OpenHistory, [&](IMsg*) {
            order.emplace_back("second, bound meanwhile");
            return MsgRstInt::Get(2);
        });
        third.Unbind(MsgID::OpenHistory);
        return MsgRstInt::Get(1);
    });
    third.Bind(MsgID::OpenHistory, [&](IMsg*) {
        order.emplace_back("third");
        return MsgRstInt::Get(3);
    });
    EXPECT_EQ(Answer(MsgID::OpenHistory), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second, bound meanwhile"}));
}

TEST_F(MessagerBaseTest, ANestedSendOfTheSameIdentifierAfterAChangeIsWalkedInFull) {
    Probe second;
    std::vector<std::string> order;
    bool nested = false;
    probe.Bind(MsgID::SavePinlo, [&](IMsg*) {
        order.emplace_back(nested ? "first, inner" : "first, outer");
        if (!nested) {
            // Set before the nested send, or the handler would call itself without end.
            nested = true;
            probe.Bind(MsgID::OpenHistory, [](IMsg*) { return nullptr; }); // any change
            // The inner walk visits first and second in full, then the outer walk resumes with
            // second. That is why second appears twice in a row.
            Msg::Send(MsgID::SavePinlo);
        }
        return MsgRstInt::Get(1);
    });
    second.Bind(MsgID::SavePinlo, [&](IMsg*) {
        order.emplace_back("second");
        return MsgRstInt::Get(2);
    });
    EXPECT_EQ(Answer(MsgID::SavePinlo), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first, outer", "first, inner", "second", "second"}));
}

TEST_F(MessagerBaseTest, NullHandlersAreNotBound) {
    // An empty handler takes no slot, so a send treats the identifier as unbound instead of
    // calling an empty function.
    probe.Bind(MsgID::OpenMain, MsgHandler{});
    EXPECT_EQ(probe.BoundCount(), 0U);
    EXPECT_EQ(Answer(MsgID::OpenMain), -1);
}

} // namespace
} // namespace mivo
