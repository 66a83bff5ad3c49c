// The rating prompt: when it may open by itself, what its button does, and what is remembered.

#include "ui/GoodMgr.h"

#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "tests/ui/ShippedWindowTest.h"
#include "toolkit/Image.h"
#include "toolkit/Material.h"
#include "ui/GoodWindow.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace mivo {
namespace {

// Exercises the rating prompt through its bus messages and checks the window, the store visits and
// the saved flag. OnUpdate adds up the time of use, and a request with 0 opens the window only
// once that passes MaxTime_ and no store visit has been made; a request with 1 opens it
// regardless. SendGood makes the visit, which stops the counting and is saved. Restart builds a
// new manager on the reopened store, so only saved state carries over.
class GoodMgrTest : public test::ShippedWindowTest {
protected:
    GoodMgrTest() { good->InitMgr(); }

    bool CanReview() {
        IMsgRst* answer = Msg::Send(MsgID::CanReview);
        EXPECT_NE(answer, nullptr);
        // EXPECT_NE does not leave the function, so a missing answer has to be caught here before
        // it is used.
        return answer != nullptr && answer->B_();
    }
    // A request to open the prompt; true when the window is open afterwards.
    bool Ask(int value) {
        IMsgRst* answer = Msg::Send(MsgID::OpenGoodWnd, value);
        EXPECT_NE(answer, nullptr);
        EXPECT_EQ(answer != nullptr ? answer->I_() : 0, 1);
        // The answer is 1 even when the prompt is refused, so only the window itself tells whether
        // it opened. UI_ can be null when no window has been made yet.
        return good->UI_() != nullptr && good->UI_()->Exist_();
    }
    // The order matters: values are flushed before the store is reopened, and the cache is reset
    // before the new manager starts, so that it reads the store and not remembered values.
    void Restart() {
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        good.reset();
        engine.ReopenStore();
        PlayerPrefsMgr::ResetCache();
        good = std::make_unique<GoodMgr>();
        good->InitMgr();
    }

    // Held by pointer so that Restart can replace it. The initialiser runs before the constructor
    // body, which already calls InitMgr on it.
    std::unique_ptr<GoodMgr> good = std::make_unique<GoodMgr>();
};

TEST_F(GoodMgrTest, OpensByItselfOnlyAfterMoreThanSixMinutesOfUse) {
    good->OnUpdate(GoodMgr::MaxTime_);
    EXPECT_EQ(good->Timeing_(), 360000);
    EXPECT_FALSE(Ask(0)) << "exactly six minutes is not more";
    // Time is in milliseconds: this makes 360001 against a limit of 360000.
    good->OnUpdate(1);
    EXPECT_TRUE(Ask(0));
    EXPECT_FALSE(CanReview());
}

TEST_F(GoodMgrTest, AfterTheStoreVisitOnlyARequestWithOneOpensItAndTheVisitIsRemembered) {
    EXPECT_EQ(Msg::Send(MsgID::SendGood)->I_(), 1);
    EXPECT_EQ(device->storeVisits, 1);
    EXPECT_TRUE(CanReview());
    good->OnUpdate(GoodMgr::MaxTime_ + 1);
    EXPECT_EQ(good->Timeing_(), 0) << "no counting after the visit";
    EXPECT_FALSE(Ask(0));

    Restart();
    EXPECT_TRUE(good->OpenedStore_());
    EXPECT_TRUE(CanReview());
    EXPECT_EQ(engine.Store().GetInt("_OpenedStore"), 1);
    EXPECT_TRUE(Ask(1)) << "1 opens it whatever happened before";
}

TEST_F(GoodMgrTest, WithoutADeviceBridgeTheVisitIsLoggedAsFailedButStillRemembered) {
    // The fixture's device object still exists but can no longer be reached through SDKUtils, so
    // its visit count stays 0.
    SDKUtils::inst = nullptr;
    EXPECT_EQ(Msg::Send(MsgID::SendGood)->I_(), 1);
    EXPECT_TRUE(log.Has("rating: no device bridge to open the store page"));
    EXPECT_EQ(device->storeVisits, 0);
    EXPECT_TRUE(CanReview());
    ASSERT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(engine.Store().GetInt("_OpenedStore"), 1);
}

TEST_F(GoodMgrTest, TheUseCountRestartsWithTheAppAndNeverWrapsRound) {
    good->OnUpdate(GoodMgr::MaxTime_ + 1);
    Restart();
    EXPECT_EQ(good->Timeing_(), 0);
    EXPECT_FALSE(Ask(0));
    // Weeks of running stop the count at its largest value instead of a negative one.
    for (int i = 0; i < 3; ++i)
        good->OnUpdate(std::numeric_limits<int>::max() / 2);
    // Each step adds 1073741823. Two give 2147483646, one below the largest int, so the third
    // would overflow if the sum were not capped.
    EXPECT_EQ(good->Timeing_(), std::numeric_limits<int>::max());
    EXPECT_TRUE(Ask(0));
}

TEST_F(GoodMgrTest, TheRatingButtonGoesToTheStoreAndClosesOnlyItsCloseButtonOtherwise) {
    ASSERT_TRUE(Ask(1));
    GoodWindow* wnd = good->UI_();
    Opened(wnd);
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/_DescLab"), "If you like our game,\nplease give us a good rating!");
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/_GoodBtn"), "Rate us");

    touch.Tap({375, 150});
    Frames(30);
    EXPECT_TRUE(wnd->IsShow_()) << "a tap beside the card does not close it";
    // Replaying the open animation wires nothing twice.
    wnd->Open();
    Frames(30);

    TapAt(*wnd, "_BtmPanel/_GoodBtn", 30);
    // A button wired twice by the second Open would make this 2.
    EXPECT_EQ(device->storeVisits, 1);
    EXPECT_TRUE(good->OpenedStore_());
    EXPECT_FALSE(wnd->Exist_());

    Ask(1);
    // The same pointer is used after the close, so the test relies on the manager opening the same
    // window object again.
    Opened(wnd);
    TapAt(*wnd, "_BtmPanel/_CloseBtn", 40);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_EQ(device->storeVisits, 1);
}

TEST_F(GoodMgrTest, TheRatingButtonShinesOnceTheWindowIsInAndStopsAsItCloses) {
    // The two versions lie on either side of the limit: 23 gets no shine, 30 does.
    for (int version : {23, 30}) {
        SCOPED_TRACE(version);
        device->VersionNum_ = version;
        ASSERT_TRUE(Ask(1));
        GoodWindow* wnd = good->UI_();
        auto* picture = dynamic_cast<tk::Image*>(At(*wnd, "_BtmPanel/_GoodBtn/bgimg"));
        ASSERT_NE(picture, nullptr);
        // In the second round this also shows that the material set by the first close does not
        // carry over.
        EXPECT_EQ(picture->GetMaterial(), nullptr) << "not while the window comes in";
        Opened(wnd);
        if (version <= 23)
            EXPECT_EQ(picture->GetMaterial(), nullptr);
        else
            EXPECT_TRUE(test::HasButtonShine(picture));
        wnd->Close();
        // Closing puts the plain image shader on the button for both versions, even where there
        // was no shine to stop.
        ASSERT_NE(picture->GetMaterial(), nullptr);
        EXPECT_EQ(picture->GetMaterial()->Shader(), tk::Material::ImageShader);
        // Lets the closing run out before the next round asks for the window again.
        Frames(30);
    }
}

} // namespace
} // namespace mivo
