// The app's table of message identifiers and who binds them: once the controller has built
// both manager groups, each identifier has exactly the binders this table names, in
// registration order, and no identifier outside it has any.
//
// A row marked Pending belongs to a part of the app that is not built yet; it is not checked,
// and the test says so the day its binders are all there, so that the row is switched on.

#include "core/MessageCenter.h"
#include "core/MessagerBase.h"
#include "core/Msg.h"
#include "core/PoolsMgr.h"
#include "data/TimeMgr.h"
#include "start/MgrCtrl.h"
#include "tests/support/SteppedEngine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace mivo {
namespace {

using Names = std::vector<std::string>;

enum class Row : std::uint8_t { Built, Pending };

struct Binders {
    MsgID id;
    // The binding classes in registration order; empty when nothing binds the identifier.
    Names binders;
    Row row = Row::Built;
};

// The face module is a game module: it answers Pause and Play as GameCoreBase does. TaskMgr
// is not among the managers created, so its identifiers have no handler. Every manager of
// the table binds its identifiers now, so no row is pending.
const Binders Table[] = {
    {MsgID::CompleteTask, {}},
    {MsgID::OpenTaskWnd, {}},
    {MsgID::TaskRed, {"MainLogic"}},
    {MsgID::TaskList, {}},
    {MsgID::ChengjiuTip, {}},
    {MsgID::ShowScoreTip, {"ChengjiuMgr"}, Row::Built},
    {MsgID::OpenLoadingWnd, {"SplashLogic"}},
    {MsgID::OpenStopWnd, {"StopMgr"}},
    {MsgID::OpenSettingWnd, {"SettingMgr"}},
    {MsgID::OpenLanguageWnd, {"SettingMgr"}},
    {MsgID::OpenHelpWnd, {"SettingMgr"}},
    {MsgID::SendEmail, {"SettingMgr"}},
    {MsgID::OpenPrivacyURL, {"SettingMgr"}},
    {MsgID::ChangeLge, {"UIRoot"}},
    {MsgID::OpenGoodWnd, {"GoodMgr"}},
    {MsgID::SendGood, {"GoodMgr"}},
    {MsgID::CanReview, {"GoodMgr"}},
    {MsgID::OpenPauseWnd, {"PauseMgr"}},
    {MsgID::PlayBeizer, {"BeizerMgr"}, Row::Built},
    {MsgID::PlayLoopBeizer, {"BeizerMgr"}, Row::Built},
    {MsgID::AdsPos, {"AdsCtrl"}},
    {MsgID::ShowVideo, {"AdsCtrl"}},
    {MsgID::HasVideo, {"AdsCtrl"}},
    {MsgID::HasInterstitialVideo, {"AdsCtrl"}},
    {MsgID::ShowInterstitial, {"AdsCtrl"}},
    {MsgID::ShowIntersVideo, {"AdsCtrl"}},
    {MsgID::ShowTimeContinue, {"AdsCtrl"}},
    {MsgID::OpenMain, {"MainLogic"}},
    {MsgID::OpenExitWnd, {"MainLogic"}},
    {MsgID::OpenSplash, {"SplashLogic"}},
    {MsgID::OpenOnlineRewardWnd, {"ShopMgr"}, Row::Built},
    {MsgID::OpenShop, {"ShopMgr"}, Row::Built},
    {MsgID::OpendShop, {"ShopMgr"}, Row::Built},
    {MsgID::GetCoin, {"ShopMgr"}, Row::Built},
    {MsgID::UseCoin, {"ShopMgr"}, Row::Built},
    {MsgID::InCome, {"ShopMgr"}, Row::Built},
    {MsgID::RefashCoin, {"UIRoot"}},
    {MsgID::OpenSocialWindow, {"GoodMgr"}},
    {MsgID::OpenFreeCoins, {"ShopMgr"}, Row::Built},
    {MsgID::OpenFreeGift, {"ShopMgr"}, Row::Built},
    {MsgID::OpenShowCoin, {"ShopMgr"}, Row::Built},
    {MsgID::PlayClipSound, {"SoundMgr"}},
    {MsgID::SwitchSoundStatus, {"SoundMgr"}},
    {MsgID::GetSoundStatus, {"SoundMgr"}},
    {MsgID::SetVibrator, {"VibratorMgr"}},
    {MsgID::OpenVibrator, {"VibratorMgr"}},
    {MsgID::VibratorStatus, {"VibratorMgr"}},
    {MsgID::OnShare, {"ShareMgr"}},
    {MsgID::OpenShareFriend, {"ShareMgr"}},
    {MsgID::AutoOpenWnd, {"AutoMgr"}},
    {MsgID::Pause, {"EvenListent"}},
    {MsgID::Play, {"EvenListent"}},
    {MsgID::OpenPhb, {"PhbMrg"}, Row::Built},
    {MsgID::OpenSourcePhb, {"PhbMrg"}, Row::Built},
    {MsgID::ReportScore, {"PhbMrg"}, Row::Built},
    {MsgID::ReportScore_MeService, {"PhbMrg"}, Row::Built},
    {MsgID::BeginRealTimePhb, {"PhbMrg"}, Row::Built},
    {MsgID::CompareScore, {"PhbMrg"}, Row::Built},
    {MsgID::GetRank, {"PhbMrg"}, Row::Built},
    {MsgID::GetMyRank, {"PhbMrg"}, Row::Built},
    {MsgID::GetPreScore, {"PhbMrg"}, Row::Built},
    {MsgID::RefashPhb, {"PhbMrg"}, Row::Built},
    {MsgID::GetMeName, {"PhbMrg"}, Row::Built},
    {MsgID::SetMeName, {"PhbMrg"}, Row::Built},
    {MsgID::SetSocialId, {"PhbMrg"}, Row::Built},
    {MsgID::GetTx, {"PhbMrg"}, Row::Built},
    {MsgID::SetTx, {"PhbMrg", "MainLogic"}, Row::Built},
    {MsgID::GetMeCountry, {"PhbMrg"}, Row::Built},
    {MsgID::GetPreRank, {"PhbMrg"}, Row::Built},
    {MsgID::GetRankForServer, {"PhbMrg"}, Row::Built},
    {MsgID::GetTop100, {"PhbMrg"}, Row::Built},
    {MsgID::LoadWebData, {"PhbMrg"}, Row::Built},
    {MsgID::NoClicksForLongTime, {}},
    {MsgID::InitMgrCtrl, {"MgrCtrl"}},
    {MsgID::QelLogLogin, {"LogMgr"}, Row::Built},
    {MsgID::TalloLog, {"AnalyseMgr"}, Row::Built},
    {MsgID::GetTableStatus, {"LoadTableMgr"}},
    {MsgID::LaunchRestart, {}},
    {MsgID::LaunchClose, {}},
    {MsgID::RestartBrik, {}},
    {MsgID::CloseBrik, {}},
    {MsgID::StartPinlo, {"EvenListent"}},
    {MsgID::SavePinlo, {"EvenListent"}},
    {MsgID::OpenHistory, {"EvenListent"}},
    {MsgID::ClosePinlo, {"EvenListent"}},
    {MsgID::OpenFaceFile, {"EvenListent"}},
};

// The classes of the registered messagers that bind `id`, in registration order.
Names BindersOf(std::uint16_t id) {
    Names names;
    const MsgHandler* handler = nullptr;
    for (const MessagerBase* messager : MessageCenter::Inst_->Messagers())
        if (messager->TryValue(id, handler)) {
            std::string name = PoolsMgr::TypeName(typeid(*messager));
            names.push_back(name.rfind("mivo::", 0) == 0 ? name.substr(6) : name);
        }
    return names;
}

std::string Describe(const Names& names) {
    std::string text = "{";
    for (const std::string& name : names)
        text += (text.size() > 1 ? ", " : "") + name;
    return text + "}";
}

TEST(BinderTable, AfterInitMgrCtrlEveryIdentifierHasExactlyTheBindersOfTheTableInOrder) {
    test::SteppedEngine engine;
    engine.GetScene().CreateObject("main").AddComponent<TimeMgr>();
    auto ctrl = std::make_unique<MgrCtrl>();
    Msg::Send(MsgID::InitMgrCtrl);
    ASSERT_NE(MessageCenter::Inst_, nullptr);

    std::set<std::uint16_t> listed;
    for (const Binders& row : Table) {
        const auto id = static_cast<std::uint16_t>(row.id);
        EXPECT_TRUE(listed.insert(id).second) << "identifier " << id << " is listed twice";
        const Names bound = BindersOf(id);
        if (row.row == Row::Pending) {
            EXPECT_NE(bound, row.binders)
                << "identifier " << id << " is bound as the table says: mark it Built";
            continue;
        }
        EXPECT_EQ(bound, row.binders) << "identifier " << id << " is bound by " << Describe(bound);
    }
    // Every identifier the app does not use is reserved for other modules: nobody binds it.
    for (std::uint32_t id = 0; id <= 0xffff; ++id)
        if (!listed.contains(static_cast<std::uint16_t>(id))) {
            const Names bound = BindersOf(static_cast<std::uint16_t>(id));
            EXPECT_TRUE(bound.empty())
                << "identifier " << id << " is not in the table but bound by " << Describe(bound);
        }
    ctrl.reset();
}

} // namespace
} // namespace mivo
