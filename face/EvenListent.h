#pragma once

#include "core/GameCoreBase.h"
#include "core/IMgr.h"

#include <memory>
#include <vector>

namespace mivo {

class GameWnd;
class UIBase;
struct SaveInfo;

/// The face editor module: starts an editing run on StartPinlo (sex, saved-face position or -1
/// for a new face), opens the save window on SavePinlo and the history on OpenHistory, and ends
/// the run on ClosePinlo. It loads the saved faces and unlocked parts once at start-up.
/// OpenFaceFile opens a face file in the editor as a new face, in place of the face being
/// edited; a file it refuses leaves everything as it was and says why in a notice.
class EvenListent : public GameCoreBase, public ITime {
public:
    EvenListent();
    ~EvenListent() override;

    void InitMgr() override;
    bool OnUpdate(int tick) override;
    IMsgRst* Start(IMsg* msg) override;
    IMsgRst* Close(IMsg* msg) override;
    IMsgRst* OnSave(IMsg* msg);
    IMsgRst* OnHistory(IMsg* msg);
    /// Answers true when the file opened, false when it was refused.
    IMsgRst* OnOpenFaceFile(IMsg* msg);

    /// The editor window while an editing run is open.
    GameWnd* GameWnd_() const { return gameWnd_.get(); }
    /// The save and history windows, once opened.
    UIBase* SaveWnd_() const { return saveWnd_.get(); }
    UIBase* HistoryWnd_() const { return historyWnd_.get(); }

private:
    void OpenEditor();
    void EditFace(const SaveInfo& file);

    std::unique_ptr<GameWnd> gameWnd_;
    std::unique_ptr<UIBase> saveWnd_;
    std::unique_ptr<UIBase> historyWnd_;
    // Editor windows that are animating out; kept until their component is gone.
    std::vector<std::unique_ptr<GameWnd>> closing_;
};

} // namespace mivo
