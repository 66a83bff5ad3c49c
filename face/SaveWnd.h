#pragma once

#include "engine/Texture.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Element.h"
#include "toolkit/Loader.h"
#include "ui/UIBase.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tk {
class Controller;
}

namespace mivo {

class SaveSuccessWnd;
struct SaveInfo;

/// The face just saved, framed and watermarked, with what can be done with it: export to the
/// photo album, share, remove the watermark for a rewarded video, back to the editor, home.
///
/// Export and share capture the framed picture "_SaveRoot" as it is shown: it moves to the
/// capture render layer, the capture component takes it during the next render, and the
/// per-tick update finishes the job once the capture is in. With the watermark removed, export
/// writes the bare face the editor captured instead.
///
/// "Export face file" writes the face itself, as a face file (face/FaceFile.h), into the album
/// folder beside the pictures: one file per face, named by its creation time, so that exporting
/// a face again brings its file up to date.
class SaveWnd : public UIBase {
public:
    SaveWnd();
    ~SaveWnd() override;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "SaveWnd"; }
    bool UIBatching_() const override { return false; }

    void ChangeLge() override;
    bool OnUpdate(int tick) override;

    void OnRemoveWaterMarkBtn();
    void OnExit();
    void OnHome();
    void OnExport();
    void OnShare();
    void OnExportFaceFile();

    /// Where the face file of a face goes.
    static std::filesystem::path FaceFilePath(const SaveInfo& face);

    /// Side of the framed picture for a screen of `width` x `height` UI units.
    static float FrameSide(float width, float height);

    /// The face captured by the editor, shown in the frame.
    const std::shared_ptr<eng::Texture>& Texture() const { return texture_; }
    /// The confirmation window, once an export succeeded.
    SaveSuccessWnd* SaveSuccessWnd_() const { return saveSuccessWnd_.get(); }
    /// The watermark controller of the current component, or null.
    tk::Controller* RemoveMark_() const;
    bool IsSavePhoto_() const { return isSavePhoto_; }
    bool IsSaveShare_() const { return isSaveShare_; }

protected:
    bool OnOpen() override;
    bool OnClose() override;
    void InitLayout(tk::Component& wnd) override;

private:
    void SaveImg();
    void FinishCaptures();
    void RestoreLayer();
    void ShowMarkState();
    void OpenSaveSuccess();
    void Leave(bool home);

    tk::Ref<tk::Component> saveRoot_;
    tk::Ref<tk::Loader> icon_;
    tk::Ref<tk::Button> exitBtn_;
    tk::Ref<tk::Button> homeBtn_;
    tk::Ref<tk::Component> bottom_;
    tk::Ref<tk::Button> exportBtn_;
    tk::Ref<tk::Button> shareBtn_;
    tk::Ref<tk::Button> removeWaterMarkBtn_;
    tk::Ref<tk::Button> faceFileBtn_;
    tk::Ref<tk::Element> descLab_;
    tk::Ref<tk::Element> title_;
    std::shared_ptr<eng::Texture> texture_;
    bool isSavePhoto_ = false;
    bool isSaveShare_ = false;
    // A leave request is waiting for its interstitial; further exit and home presses wait too.
    bool leaving_ = false;
    std::unique_ptr<SaveSuccessWnd> saveSuccessWnd_;
};

} // namespace mivo
