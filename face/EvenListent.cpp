/*
 * Runs the face editor by messages: InitMgr loads the parameters and binds four message ids to the
 * handlers, which create their windows on first need and open them. Close hands a window that is
 * still animating to closing_, and OnUpdate destroys it once its component is gone.
 */
#include "face/EvenListent.h"

#include "core/IMsg.h"
#include "core/MsgRecords.h"
#include "face/Capture.h"
#include "face/GameParams.h"
#include "face/GameWnd.h"

#include <algorithm>

#if __has_include("face/SaveWnd.h")
#include "face/SaveWnd.h"
#define MIVO_HAS_SAVE_WND 1
#endif
#if __has_include("face/HistoryWnd.h")
#include "face/HistoryWnd.h"
#define MIVO_HAS_HISTORY_WND 1
#endif

namespace mivo {

// Constructor and destructor are defined here because the header only forward-declares the window
// types, and unique_ptr needs them complete to delete them.
EvenListent::EvenListent() = default;
EvenListent::~EvenListent() = default;

void EvenListent::InitMgr() {
    GameCoreBase::InitMgr();
    GameParams::Init();
    Capture::Ensure();
    Bind(MsgID::StartPinlo, [this](IMsg* m) { return Start(m); });
    Bind(MsgID::SavePinlo, [this](IMsg* m) { return OnSave(m); });
    Bind(MsgID::OpenHistory, [this](IMsg* m) { return OnHistory(m); });
    Bind(MsgID::ClosePinlo, [this](IMsg* m) { return Close(m); });
}

IMsgRst* EvenListent::Start(IMsg* msg) {
    const auto* values = dynamic_cast<const MsgInt2*>(msg);
    // The cast gives null for a null message or one of another type; the run then starts with sex
    // 1 and position -1, a new face.
    const int sex = values != nullptr ? values->Value1_ : 1;
    const int position = values != nullptr ? values->Value2_ : -1;
    GameParams::Sex_ = sex;
    GameParams::SetCurSaveInfo(position);
    if (!gameWnd_)
        gameWnd_ = std::make_unique<GameWnd>();
    gameWnd_->Open();
    return GameCoreBase::Start(msg);
}

IMsgRst* EvenListent::OnSave(IMsg* /*msg*/) {
#ifdef MIVO_HAS_SAVE_WND
    if (!saveWnd_)
        saveWnd_ = std::make_unique<SaveWnd>();
    saveWnd_->Open();
#endif
    return nullptr;
}

IMsgRst* EvenListent::OnHistory(IMsg* /*msg*/) {
#ifdef MIVO_HAS_HISTORY_WND
    if (!historyWnd_)
        historyWnd_ = std::make_unique<HistoryWnd>();
    historyWnd_->Open();
#endif
    return nullptr;
}

IMsgRst* EvenListent::Close(IMsg* msg) {
    GameParams::Reset();
    if (gameWnd_) {
        gameWnd_->Close();
        // The window sends OpenMain when its close animation is over, so it lives until then.
        if (gameWnd_->Exist_())
            closing_.push_back(std::move(gameWnd_));
        // Does nothing after the move above; otherwise it destroys a window whose component is
        // already gone. Either way the next Start builds a new one.
        gameWnd_.reset();
    }
    return GameCoreBase::Close(msg);
}

bool EvenListent::OnUpdate(int tick) {
    std::erase_if(closing_, [](const std::unique_ptr<GameWnd>& wnd) { return !wnd->Exist_(); });
    return GameCoreBase::OnUpdate(tick);
}

} // namespace mivo
