/*
 * Checks the pooled message records: Get takes a record from its type's pool and fills it, and
 * PoolsMgr::Reset clears it and hands it back for reuse. Pools outlast a single test, so tests
 * that compare record addresses empty theirs first.
 */
#include "core/MsgRecords.h"

#include <gtest/gtest.h>
#include <memory>

namespace mivo {
namespace {

TEST(MsgRecords, GetHandsOutDistinctRecordsUntilOneIsRecycled) {
    PoolsMgr::Pool<MsgInt>().ClearAll();
    MsgInt* a = MsgInt::Get(MsgID::AdsPos, 1);
    MsgInt* b = MsgInt::Get(MsgID::AdsPos, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Value_, 1);
    PoolsMgr::Reset(a);
    // Recycling a makes it the one free record, as b is still in use. The new identifier and value
    // show that nothing of its earlier use remains.
    MsgInt* c = MsgInt::Get(MsgID::TaskRed, 9);
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->ID_, MsgID::TaskRed);
    EXPECT_EQ(c->Value_, 9);
    EXPECT_FALSE(c->Reseted_);
    PoolsMgr::Reset(b);
    PoolsMgr::Reset(c);
}

TEST(MsgRecords, ResetClearsEveryFieldAndReleasesWhatTheRecordHeld) {
    auto held = std::make_shared<int>(0);
    int image = 0;
    // The image pointer refers to a plain int and is not followed here; it only has to be non-null
    // so that clearing it can be seen.
    auto* m = MsgCbVec2Img::Get(
        MsgID::PlayLoopBeizer, {1, 2}, {3, 4}, [held] {}, reinterpret_cast<tk::Image*>(&image), 1.5f,
        "ui://Pkg/Coin", 6);
    // One owner is the local variable, the other the copy captured by the callback. A pooled
    // record that kept its callback would hold such objects alive while idle.
    EXPECT_EQ(held.use_count(), 2);
    PoolsMgr::Reset(m);
    EXPECT_EQ(held.use_count(), 1) << "the callback's captures are released on return";
    EXPECT_EQ(m->ID_, MsgID{});
    EXPECT_FALSE(m->Cb_);
    EXPECT_EQ(m->Vec2Start_, tk::Vec2{});
    EXPECT_EQ(m->Vec2End_, tk::Vec2{});
    EXPECT_EQ(m->Img_, nullptr);
    EXPECT_EQ(m->Scale_, 0);
    EXPECT_TRUE(m->URL_.empty());
    EXPECT_EQ(m->MaxNum_, 0);

    auto* s = MsgString2::Get(MsgID::TalloLog, "title", "desc");
    PoolsMgr::Reset(s);
    EXPECT_TRUE(s->Value1_.empty());
    EXPECT_TRUE(s->Value2_.empty());

    auto* t = MsgTaskType::Get(MsgID::CompleteTask, TaskType::Daily_Ads, 3, true);
    PoolsMgr::Reset(t);
    EXPECT_EQ(t->Value_, TaskType{});
    EXPECT_EQ(t->Value2_, 0);
    EXPECT_FALSE(t->IsAdd_);
}

TEST(MsgRecords, GetOnARecycledRecordSetsEveryField) {
    PoolsMgr::Pool<MsgMsgIDInt2Cb>().ClearAll();
    auto* first = MsgMsgIDInt2Cb::Get(MsgID::OpenShop, MsgID::GetCoin, 1, 2, [](const std::string&, int) {});
    PoolsMgr::Reset(first);
    std::string got;
    // Each argument differs from the first call, so a field that Get forgot to set would show up
    // below.
    auto* m = MsgMsgIDInt2Cb::Get(MsgID::InCome, MsgID::UseCoin, 5, 6,
                                  [&got](const std::string& s, int n) { got = s + std::to_string(n); });
    ASSERT_EQ(m, first);
    EXPECT_EQ(m->ID_, MsgID::InCome);
    EXPECT_EQ(m->ID2_, MsgID::UseCoin);
    EXPECT_EQ(m->Value1_, 5);
    EXPECT_EQ(m->Value2_, 6);
    m->Cb_("a", 1);
    EXPECT_EQ(got, "a1");
    PoolsMgr::Reset(m);
}

} // namespace
} // namespace mivo
