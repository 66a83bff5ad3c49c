/*
 * Connects the editor's messages to its windows. InitMgr binds five message ids to handlers, and
 * must run before any of them can arrive here. Both ways into the editor, a saved-face position or
 * a face file, first put the face into the shared GameParams and then go through OpenEditor.
 * Closing hands a window that is still animating to closing_, which OnUpdate empties.
 */
#include "face/EvenListent.h"

#include "core/IMsg.h"
#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/LocalisedText.h"
#include "engine/Log.h"
#include "face/Capture.h"
#include "face/FaceFile.h"
#include "face/GameParams.h"
#include "face/GameWnd.h"

#include <algorithm>
#include <filesystem>

#if __has_include("face/SaveWnd.h")
#include "face/SaveWnd.h"
#define MIVO_HAS_SAVE_WND 1
#endif
#if __has_include("face/HistoryWnd.h")
#include "face/HistoryWnd.h"
#define MIVO_HAS_HISTORY_WND 1
#endif

namespace mivo {

namespace {

// Shows the file name without its folders, then the reason on a second line, such as "sex: is
// missing".
std::string RefusalNotice(const std::filesystem::path& file, const FaceFileError& error) {
    return LocalisedFormat("无法打开脸部文件 {0}", LeftToRight(file.filename().string())) + "\n" +
           LeftToRight(error.Message());
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the window
// types, and unique_ptr needs the complete type to delete one.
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
    Bind(MsgID::OpenFaceFile, [this](IMsg* m) { return OnOpenFaceFile(m); });
}

IMsgRst* EvenListent::Start(IMsg* msg) {
    // A message of another type, or null, fails the cast and starts a new face (-1) of sex 1.
    const auto* values = dynamic_cast<const MsgInt2*>(msg);
    const int sex = values != nullptr ? values->Value1_ : 1;
    const int position = values != nullptr ? values->Value2_ : -1;
    GameParams::Sex_ = sex;
    GameParams::SetCurSaveInfo(position);
    OpenEditor();
    return GameCoreBase::Start(msg);
}

void EvenListent::OpenEditor() {
    if (!gameWnd_)
        gameWnd_ = std::make_unique<GameWnd>();
    gameWnd_->Open();
}

IMsgRst* EvenListent::OnOpenFaceFile(IMsg* msg) {
    const auto* path = dynamic_cast<const MsgString*>(msg);
    if (path == nullptr)
        return MsgRstBool::Get(false);
    const std::filesystem::path file(path->Value_);
    // Loading comes before any change of state, so a refused file can return early with the
    // current face and windows untouched.
    const FaceFileRead read = FaceFile::Load(file);
    if (!read) {
        eng::LogWarning("无法打开脸部文件 " + file.string() + "：" + read.error.Message());
        Msg::ShowNotice(RefusalNotice(file, read.error));
        return MsgRstBool::Get(false);
    }
    EditFace(*read.face);
    GameCoreBase::Start(msg);
    return MsgRstBool::Get(true);
}

void EvenListent::EditFace(const SaveInfo& file) {
    // The windows above the editor show the face being replaced.
    for (UIBase* wnd : {saveWnd_.get(), historyWnd_.get()})
        if (wnd != nullptr && wnd->Exist_())
            wnd->Close();
    // A new face: made now and not in the history until its first save, whatever the file says
    // of when it was made, so that saving it never overwrites a face of the history.
    auto face = std::make_shared<SaveInfo>(file.Sex_);
    face->Info_ = file.Info_;
    face->Colors_ = file.Colors_;
    GameParams::Sex_ = file.Sex_;
    GameParams::Reset();
    // Assigned after Reset, so that the new face is the current one whatever Reset does to the
    // old.
    GameParams::CurSaveInfo_ = std::move(face);
    // A window already on screen has to be told that its face was replaced; OpenEditor then
    // creates a window if there is none.
    if (gameWnd_ && gameWnd_->Exist_())
        gameWnd_->ShowCurrentFace();
    OpenEditor();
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
        // Leaves gameWnd_ null in either case, so the next OpenEditor builds a new window even
        // while the old one is still animating.
        gameWnd_.reset();
    }
    return GameCoreBase::Close(msg);
}

bool EvenListent::OnUpdate(int tick) {
    // Destroys the windows whose animation has ended since the last tick.
    std::erase_if(closing_, [](const std::unique_ptr<GameWnd>& wnd) { return !wnd->Exist_(); });
    return GameCoreBase::OnUpdate(tick);
}

} // namespace mivo
