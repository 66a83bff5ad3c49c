/*
 * Keeps a module's status in step with what it is asked to do: Start enters PLAYER, Pause and Play
 * switch between PLAYER and STOP, and Over and Close end in OVER. InitMgr puts only Pause and Play
 * on the bus, and ResetMgr takes them off again. The message handlers reach other managers by
 * sending through Msg.
 */
#include "core/GameCoreBase.h"

#include "core/Msg.h"

#include <array>
#include <string_view>

namespace mivo {

namespace {

// The game modules of the framework that tags 0, 1 and 2 stand for, as analytics knows them.
constexpr std::array<std::string_view, 3> ModuleNames = {"Launch", "Kubo", "Brik"};

} // namespace

void GameCoreBase::InitMgr() {
    Bind(MsgID::Pause, [this](IMsg* m) { return Pause(m); });
    Bind(MsgID::Play, [this](IMsg* m) { return Play(m); });
}

void GameCoreBase::ResetMgr() {
    UnbindAll();
}

IMsgRst* GameCoreBase::Start(IMsg* /*msg*/) {
    Status_ = GameCoreStatus::PLAYER;
    Msg::PlaySound("通用-开始");
    return nullptr;
}

bool GameCoreBase::OnUpdate(int /*tick*/) {
    return true;
}

IMsgRst* GameCoreBase::Over(IMsg* /*msg*/) {
    Status_ = GameCoreStatus::OVER;
    return nullptr;
}

IMsgRst* GameCoreBase::Pause(IMsg* /*msg*/) {
    // A repeated pause finds STOP and opens no second window; the status changes before the send,
    // so a pause nested inside it does the same.
    if (Status_ == GameCoreStatus::PLAYER) {
        Status_ = GameCoreStatus::STOP;
        Msg::Send(MsgID::OpenPauseWnd, static_cast<std::int32_t>(Tag_()));
    }
    return MsgRstInt::One();
}

void GameCoreBase::Pause() {
    Status_ = GameCoreStatus::STOP;
}

IMsgRst* GameCoreBase::Play(IMsg* /*msg*/) {
    if (Status_ == GameCoreStatus::STOP)
        Status_ = GameCoreStatus::PLAYER;
    return MsgRstInt::One();
}

IMsgRst* GameCoreBase::Restart(IMsg* /*msg*/) {
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_PlayGame, 1, true);
    const int tag = Tag_();
    // The range test comes before the cast, because a negative tag would turn into a huge index.
    if (tag >= 0 && tag < static_cast<int>(ModuleNames.size()))
        Msg::TalloLog("Enter_Game", ModuleNames[static_cast<std::size_t>(tag)]);
    return nullptr;
}

IMsgRst* GameCoreBase::Close(IMsg* /*msg*/) {
    Status_ = GameCoreStatus::OVER;
    return nullptr;
}

} // namespace mivo
