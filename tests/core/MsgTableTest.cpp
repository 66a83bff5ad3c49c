/*
 * Checks the table that ties each MsgID to a name and a record type, and MakeRecord, which builds
 * a message from loose values and callbacks. Lookups are compared directly with the table's rows.
 * Built messages are sent and read back from a BusRecorder listening for their identifier, with a
 * MessageCenter created before it.
 */
#include "core/MsgTable.h"

#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "tests/support/BusRecorder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(MsgTable, NamesEveryIdentifierOnceAndFindsItByNameAndByValue) {
    std::set<std::string_view> names;
    for (const MsgEntry& entry : MsgTable()) {
        SCOPED_TRACE(entry.name);
        // The insert reports false for a name that is already in the set, which catches
        // duplicates.
        EXPECT_TRUE(names.insert(entry.name).second);
        ASSERT_NE(FindMsg(entry.name), nullptr);
        EXPECT_EQ(FindMsg(entry.name)->id, entry.id);
        ASSERT_NE(FindMsg(entry.id), nullptr);
        // Two rows sharing a value would fail here, since the lookup can return the name of only
        // one of them.
        EXPECT_EQ(FindMsg(entry.id)->name, entry.name);
    }
    // As many rows as MsgID has members: a member added without its row fails here.
    EXPECT_EQ(MsgTable().size(), 87u);
    // Differs from OpenStopWnd only in case, so lookup by name must be exact.
    EXPECT_EQ(FindMsg("opensTOPWnd"), nullptr);
    EXPECT_EQ(FindMsg(static_cast<MsgID>(4)), nullptr);
    EXPECT_EQ(MsgName(MsgID::ClosePinlo), "ClosePinlo");
    // No member has the value 4, so the name falls back to the number as text.
    EXPECT_EQ(MsgName(static_cast<MsgID>(4)), "4");
}

TEST(MsgTable, GivesEachMessageTheRecordItTravelsIn) {
    const std::vector<std::pair<MsgID, MsgRecord>> cases = {
        {MsgID::CompleteTask, MsgRecord::MsgTaskType},  {MsgID::OpenStopWnd, MsgRecord::MsgNil},
        {MsgID::OpenGoodWnd, MsgRecord::MsgInt},        {MsgID::PlayLoopBeizer, MsgRecord::MsgCbVec2Img},
        {MsgID::ShowVideo, MsgRecord::MsgCallBackBool}, {MsgID::PlayClipSound, MsgRecord::MsgString},
        {MsgID::SetVibrator, MsgRecord::MsgInt2},       {MsgID::ReportScore, MsgRecord::MsgStringLong},
        {MsgID::GetTop100, MsgRecord::MsgCbStrInt},     {MsgID::TalloLog, MsgRecord::MsgString2},
        {MsgID::StartPinlo, MsgRecord::MsgInt2},        {MsgID::ChengjiuTip, MsgRecord::MsgTaskData},
    };
    for (const auto& [id, record] : cases) {
        SCOPED_TRACE(MsgName(id));
        EXPECT_EQ(FindMsg(id)->record, record);
    }
}

TEST(MsgTable, MakesEveryRecordThatValuesCanFillAndRefusesValuesThatDoNotFit) {
    MessageCenter bus;
    // Every record below travels under this one identifier, although the table pairs it with
    // MsgNil: MakeRecord goes by the record type it is given, not by the table.
    test::BusRecorder recorder({MsgID::OpenStopWnd});
    struct Case {
        MsgRecord record;
        std::vector<MsgValue> values;
        // Booleans are recorded here as 0 or 1 and identifiers as their number. Vectors are not:
        // MsgVec2B with true and a vector leaves just {1}.
        std::vector<std::int64_t> ints;
        std::vector<std::string> strings;
    };
    const Case cases[] = {
        {MsgRecord::MsgNil, {}, {}, {}},
        {MsgRecord::MsgInt, {std::int64_t{-3}}, {-3}, {}},
        {MsgRecord::MsgInt4,
         {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4}},
         {1, 2, 3, 4},
         {}},
        {MsgRecord::MsgLong, {std::int64_t{1} << 40}, {std::int64_t{1} << 40}, {}},
        {MsgRecord::MsgString2, {std::string("a"), std::string("")}, {}, {"a", ""}},
        {MsgRecord::MsgStringLong, {std::string("id"), std::int64_t{9}}, {9}, {"id"}},
        {MsgRecord::MsgVec2B, {true, tk::Vec2{1, 2}}, {1}, {}},
        {MsgRecord::MsgTaskType, {std::int64_t{4}, std::int64_t{1}, true}, {4, 1, 1}, {}},
        {MsgRecord::MsgCallBackBoolStr, {std::string("why")}, {}, {"why"}},
        {MsgRecord::MsgMsgIDInt2Cb, {MsgID::GetCoin, std::int64_t{1}, std::int64_t{2}}, {45, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RecordInfo(c.record).name);
        // Forgets the previous case, so that the count of one below belongs to this message alone.
        recorder.Clear();
        IMsg* msg = MakeRecord(MsgID::OpenStopWnd, c.record, MsgPayload{c.values, {}, {}, {}});
        ASSERT_NE(msg, nullptr);
        Msg::Send(msg);
        ASSERT_EQ(recorder.Sent().size(), 1u);
        EXPECT_EQ(recorder.Sent()[0].record, RecordInfo(c.record).name);
        EXPECT_EQ(recorder.Sent()[0].ints, c.ints);
        EXPECT_EQ(recorder.Sent()[0].strings, c.strings);
    }

    // Among these are a missing value, text where a number belongs ("1" is not parsed), a surplus
    // value, and 2^40, which MsgLong takes above but MsgInt cannot hold.
    const std::vector<std::pair<MsgRecord, std::vector<MsgValue>>> refused = {
        {MsgRecord::MsgInt, {}},
        {MsgRecord::MsgInt, {std::string("1")}},
        {MsgRecord::MsgInt, {std::int64_t{1} << 40}},
        {MsgRecord::MsgNil, {std::int64_t{1}}},
        {MsgRecord::MsgTex, {}},
        {MsgRecord::MsgCbVec2Img, {tk::Vec2{}, tk::Vec2{}, std::string("u"), std::int64_t{1}}},
    };
    for (const auto& [record, values] : refused) {
        SCOPED_TRACE(RecordInfo(record).name);
        // A refusal is a null result, so there is no message to send.
        EXPECT_EQ(MakeRecord(MsgID::OpenStopWnd, record, MsgPayload{values, {}, {}, {}}), nullptr);
    }
}

TEST(MsgTable, AMadeRecordCarriesTheCallbacksItWasGiven) {
    MessageCenter bus;
    test::BusRecorder recorder({MsgID::ShowVideo});
    bool answer = false;
    MsgPayload payload;
    payload.cbBool = [&](bool watched) { answer = watched; };
    Msg::Send(MakeRecord(MsgID::ShowVideo, MsgRecord::MsgCallBackBool, payload));
    // Stops the test if the callback was lost, before the next line calls it.
    ASSERT_TRUE(recorder.Last(MsgID::ShowVideo).cbBool);
    recorder.Last(MsgID::ShowVideo).cbBool(true);
    // Set through the captured reference, so the callback that travelled is the very one put into
    // the payload.
    EXPECT_TRUE(answer);
}

} // namespace
} // namespace mivo
