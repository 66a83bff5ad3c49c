#pragma once

#include "engine/Texture.h"
#include "face/FaceRenderer.h"
#include "platform/ISDKUtils.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Element.h"
#include "toolkit/Loader.h"
#include "ui/UIBase.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace tk {
class Controller;
}

namespace mivo {

class SaveSuccessWnd;
struct SaveInfo;

/// The face just saved, framed and watermarked, with what can be done with it: export to the
/// photo album, share, remove the watermark for a rewarded video, back to the editor, home.
///
/// Share captures the framed picture "_SaveRoot" as it is shown: it moves to the capture render
/// layer, the capture component takes it during the next render, and the per-tick update
/// finishes the job once the capture is in.
///
/// Export draws the face off screen from its vector parts, at the size, background and format
/// chosen on the chips above the buttons (512, 1024 or 2048 pixels; transparent or not; PNG or
/// SVG), with the watermark until a rewarded video removes it. The picture is drawn on a worker
/// thread while the frame goes on, and the per-tick update hands it to the album.
///
/// "Export face file" writes the face itself, as a face file (face/FaceFile.h), into the album
/// folder beside the pictures: one file per face, named by its creation time, so that exporting
/// a face again brings its file up to date.
class SaveWnd : public UIBase {
public:
    /// The sizes the window offers, pixels, and the one it starts with.
    static constexpr std::array<int, 3> ExportSizes{512, 1024, 2048};
    static constexpr int DefaultExportSize = 1024;

    SaveWnd();
    ~SaveWnd() override;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "SaveWnd"; }
    bool UIBatching_() const override { return false; }

    void ChangeLge() override;
    bool OnUpdate(int tick) override;
    /// The back button, back to the editor, is the way back.
    tk::Button* BackButton_() const override { return exitBtn_.Get(); }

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

    /// The export choices. Each setter shows the choice on the chips and keeps it for the next
    /// exports, in this run and the next ones; a size that is not offered becomes the nearest
    /// one that is.
    void SetExportSize(int pixels);
    void SetExportBackground(FaceBackground background);
    void SetExportFormat(AlbumFormat format);
    int ExportSize() const { return exportSize_; }
    FaceBackground ExportBackground() const { return exportBackground_; }
    AlbumFormat ExportFormat() const { return exportFormat_; }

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
    void InitExportChoices();
    void KeepChoice(const char* key, int value, int fallback);
    void ShowExportChoices();
    void FinishExport();
    void FinishShare();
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
    std::array<tk::Ref<tk::Button>, ExportSizes.size()> sizeBtns_;
    tk::Ref<tk::Button> pngBtn_;
    tk::Ref<tk::Button> svgBtn_;
    tk::Ref<tk::Button> transparentBtn_;
    int exportSize_ = DefaultExportSize;
    FaceBackground exportBackground_ = FaceBackground::Shown;
    AlbumFormat exportFormat_ = AlbumFormat::Png;
    // The picture being drawn for the album, and how it is encoded.
    std::future<std::vector<std::uint8_t>> exportJob_;
    AlbumFormat exportJobFormat_ = AlbumFormat::Png;
    std::shared_ptr<eng::Texture> texture_;
    bool isSavePhoto_ = false;
    bool isSaveShare_ = false;
    // A leave request is waiting for its interstitial; further exit and home presses wait too.
    bool leaving_ = false;
    std::unique_ptr<SaveSuccessWnd> saveSuccessWnd_;
};

} // namespace mivo
