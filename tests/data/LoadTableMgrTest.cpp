/*
 * Checks that GetTableStatus is answered only between InitMgr and ResetMgr: before and after, Send
 * returns null, and in between a result that reads as true and "True".
 */
#include "data/LoadTableMgr.h"

#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "core/MsgID.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(LoadTableMgr, ReportsTheTablesReadyFromInitUntilReset) {
    MessageCenter bus;
    LoadTableMgr tables;
    EXPECT_EQ(Msg::Send(MsgID::GetTableStatus), nullptr);

    tables.InitMgr();
    IMsgRst* status = Msg::Send(MsgID::GetTableStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->B_());
    EXPECT_EQ(status->S_(), "True");

    tables.ResetMgr();
    EXPECT_EQ(Msg::Send(MsgID::GetTableStatus), nullptr);
}

} // namespace
} // namespace mivo
