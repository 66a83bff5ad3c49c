#include "face/SaveWnd.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "data/PlayerPrefsMgr.h"
#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/ReplaceFile.h"
#include "face/Capture.h"
#include "face/FaceFile.h"
#include "face/GameParams.h"
#include "face/SaveSuccessWnd.h"
#include "platform/ISDKUtils.h"
#include "platform/SDKUtils.h"
#include "toolkit/Controller.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <span>
#include <system_error>

namespace mivo {

namespace {

// Writes the bytes through a temporary file that replaces `file` only once it is complete, so
// a full disk never leaves a half-written picture behind for the share to pick up.
bool WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    return eng::ReplaceFile(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error);
}

// The export choices kept between openings and runs.
constexpr const char* ExportSizeKey = "ExportSize";
constexpr const char* ExportTransparentKey = "ExportTransparent";
constexpr const char* ExportFormatKey = "ExportFormat";
// Room between the framed picture and the panel below it, UI units.
constexpr float PanelGap = 12;

// The album's picture of the face: the off-screen drawing, encoded as asked. Runs on a worker
// thread: it touches nothing but the renderer and its own copies.
std::vector<std::uint8_t> AlbumPicture(const FaceRenderer& renderer, const SaveInfo& face,
                                       const FaceRenderOptions& options, AlbumFormat format) {
    if (format == AlbumFormat::Png)
        return renderer.RenderPng(face, options);
    const std::string svg = renderer.RenderSvg(face, options);
    return {svg.begin(), svg.end()};
}

// The framed picture is laid out for a square of this side; other sides scale its children.
float DesignSide(const tk::Component& root) {
    return root.Width() > 0 ? root.Width() : 1;
}

} // namespace

SaveWnd::SaveWnd() = default;

SaveWnd::~SaveWnd() = default;

float SaveWnd::FrameSide(float width, float height) {
    return height * 0.5f < width ? height * 0.5f : width;
}

tk::Controller* SaveWnd::RemoveMark_() const {
    tk::Component* root = saveRoot_.Get();
    return root != nullptr ? root->GetController("_RemoveMark") : nullptr;
}

bool SaveWnd::OnOpen() {
    isSavePhoto_ = false;
    isSaveShare_ = false;
    leaving_ = false;
    saveRoot_ = tk::Ref<tk::Component>(Child<tk::Component>("_SaveRoot"));
    icon_ = tk::Ref<tk::Loader>(Child<tk::Loader>("_SaveRoot/icon"));
    exitBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_ExitBtn"));
    homeBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_HomeBtn"));
    bottom_ = tk::Ref<tk::Component>(Child<tk::Component>("_Bottom"));
    exportBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_Bottom/_ExportBtn"));
    shareBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_Bottom/_ShareBtn"));
    removeWaterMarkBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_Bottom/_RemoveWaterMarkBtn"));
    faceFileBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_Bottom/_FaceFileBtn"));
    descLab_ = tk::Ref<tk::Element>(Child("_Bottom/_DescLab"));
    title_ = tk::Ref<tk::Element>(Child("title"));

    const auto route = [this](tk::Button* button, void (SaveWnd::*action)()) {
        if (button != nullptr)
            Listen(button->onClick, [this, action](tk::EventContext&) { (this->*action)(); });
    };
    route(removeWaterMarkBtn_.Get(), &SaveWnd::OnRemoveWaterMarkBtn);
    route(exitBtn_.Get(), &SaveWnd::OnExit);
    route(homeBtn_.Get(), &SaveWnd::OnHome);
    route(exportBtn_.Get(), &SaveWnd::OnExport);
    route(shareBtn_.Get(), &SaveWnd::OnShare);
    route(faceFileBtn_.Get(), &SaveWnd::OnExportFaceFile);

    if (tk::Component* root = saveRoot_.Get()) {
        // A square as large as half the screen's height allows, never wider than the screen.
        const float side = FrameSide(static_cast<float>(AppParam::GUIBaseWidth()),
                                     static_cast<float>(AppParam::GUIBaseHeight()));
        const float k = side / DesignSide(*root);
        if (side > 0 && std::abs(k - 1) > 1e-4f) {
            for (int i = 0; i < root->NumChildren(); ++i) {
                tk::Element& child = *root->ChildAt(i);
                child.SetPosition(child.Position() * k);
                child.SetScale(child.Scale() * k);
            }
            root->SetSize({side, side});
        }
        // A frame taller than the design's (on a wide screen) pushes the panel down.
        if (tk::Component* bottom = bottom_.Get())
            bottom->SetY(std::max(bottom->Y(), root->Y() + side * (1 - root->Pivot().y) + PanelGap));
    }
    InitExportChoices();

    texture_.reset();
    Capture* capture = Capture::inst_;
    if (capture != nullptr && !capture->Bytes_.empty()) {
        if (auto decoded = eng::PngCodec::Decode(capture->Bytes_))
            texture_ = std::make_shared<eng::Texture>(std::move(*decoded));
    }
    if (!texture_)
        eng::LogError("保存窗口没有截图可显示");
    if (tk::Loader* icon = icon_.Get())
        icon->SetTexture(texture_);

    // The base applies the texts, and with them the button's look for this state.
    if (tk::Controller* mark = RemoveMark_())
        mark->SetSelectedIndex(0);
    Msg::PlaySound("保存成功");
    return UIBase::OnOpen();
}

void SaveWnd::InitLayout(tk::Component& wnd) {
    SetWidthFollows(wnd, {{"_ExitBtn", tk::WidthFollow::Left}, {"_HomeBtn", tk::WidthFollow::Right}});
}

void SaveWnd::InitExportChoices() {
    const auto chip = [this](const char* path) { return tk::Ref<tk::Button>(Child<tk::Button>(path)); };
    for (std::size_t i = 0; i < ExportSizes.size(); ++i) {
        sizeBtns_[i] = chip(("_Bottom/_Options/_Size" + std::to_string(ExportSizes[i]) + "Btn").c_str());
        if (tk::Button* button = sizeBtns_[i].Get())
            Listen(button->onClick,
                   [this, size = ExportSizes[i]](tk::EventContext&) { SetExportSize(size); });
    }
    pngBtn_ = chip("_Bottom/_Options/_PngBtn");
    svgBtn_ = chip("_Bottom/_Options/_SvgBtn");
    transparentBtn_ = chip("_Bottom/_Options/_TransparentBtn");
    const auto route = [this](const tk::Ref<tk::Button>& button, auto action) {
        if (tk::Button* b = button.Get())
            Listen(b->onClick, [action](tk::EventContext&) { action(); });
    };
    route(pngBtn_, [this] { SetExportFormat(AlbumFormat::Png); });
    route(svgBtn_, [this] { SetExportFormat(AlbumFormat::Svg); });
    route(transparentBtn_, [this] {
        SetExportBackground(exportBackground_ == FaceBackground::Shown ? FaceBackground::Transparent
                                                                       : FaceBackground::Shown);
    });

    // The stored choices are outside input: anything else than what the window offers is
    // read as the nearest choice it does offer.
    SetExportSize(PlayerPrefsMgr::GetInt(ExportSizeKey, DefaultExportSize));
    SetExportBackground(PlayerPrefsMgr::GetInt(ExportTransparentKey) == 1 ? FaceBackground::Transparent
                                                                          : FaceBackground::Shown);
    SetExportFormat(PlayerPrefsMgr::GetInt(ExportFormatKey) == 1 ? AlbumFormat::Svg : AlbumFormat::Png);
}

void SaveWnd::SetExportSize(int pixels) {
    const auto nearest = std::min_element(ExportSizes.begin(), ExportSizes.end(), [pixels](int a, int b) {
        return std::abs(static_cast<long long>(a) - pixels) < std::abs(static_cast<long long>(b) - pixels);
    });
    exportSize_ = *nearest;
    KeepChoice(ExportSizeKey, exportSize_, DefaultExportSize);
}

void SaveWnd::SetExportBackground(FaceBackground background) {
    exportBackground_ = background;
    KeepChoice(ExportTransparentKey, background == FaceBackground::Transparent ? 1 : 0, 0);
}

void SaveWnd::SetExportFormat(AlbumFormat format) {
    exportFormat_ = format;
    KeepChoice(ExportFormatKey, format == AlbumFormat::Svg ? 1 : 0, 0);
}

void SaveWnd::KeepChoice(const char* key, int value, int fallback) {
    // Only a change is written: opening the window reads the choices through these setters.
    if (PlayerPrefsMgr::GetInt(key, fallback) != value)
        PlayerPrefsMgr::SetInt(key, value);
    ShowExportChoices();
}

void SaveWnd::ShowExportChoices() {
    for (std::size_t i = 0; i < ExportSizes.size(); ++i)
        if (tk::Button* button = sizeBtns_[i].Get())
            button->SetSelected(ExportSizes[i] == exportSize_);
    if (tk::Button* button = pngBtn_.Get())
        button->SetSelected(exportFormat_ == AlbumFormat::Png);
    if (tk::Button* button = svgBtn_.Get())
        button->SetSelected(exportFormat_ == AlbumFormat::Svg);
    if (tk::Button* button = transparentBtn_.Get())
        button->SetSelected(exportBackground_ == FaceBackground::Transparent);
}

void SaveWnd::ChangeLge() {
    MText_(Child("_Bottom/_Options/_SizeLab"), "尺寸");
    MText_(Child("_Bottom/_Options/_FormatLab"), "格式");
    MText_(Child("_Bottom/_Options/_TransparentLab"), "透明背景");
    MText_(exportBtn_.Get(), "导出到相册");
    MText_(shareBtn_.Get(), "分享给...");
    MText_(title_.Get(), "保存[大]");
    MText_(faceFileBtn_.Get(), "导出脸部文件");
    ShowMarkState();
}

void SaveWnd::ShowMarkState() {
    tk::Controller* mark = RemoveMark_();
    const bool removed = mark != nullptr && mark->SelectedIndex() == 1;
    // Once the watermark is gone the button is done: pressing it again would only bring the
    // watermark back and ask for another video.
    if (tk::Button* button = removeWaterMarkBtn_.Get()) {
        button->SetSelected(removed);
        button->SetTouchable(!removed);
    }
    MText_(descLab_.Get(), removed ? LgeKey("水印已去除") : LgeKey("观看广告并去除水印"));
}

void SaveWnd::SaveImg() {
    tk::Component* root = saveRoot_.Get();
    Capture* capture = Capture::inst_;
    if (root == nullptr || capture == nullptr) {
        eng::LogError("保存窗口无法截图：没有截图组件或画框");
        isSaveShare_ = false;
        return;
    }
    root->SetRenderLayerDeep(tk::CaptureLayer);
    capture->SetRect(Capture::ScreenRect(*root));
}

void SaveWnd::OnExport() {
    // One picture at a time: a press while one is being drawn is the same export.
    if (isSavePhoto_)
        return;
    const std::shared_ptr<SaveInfo> face = GameParams::CurSaveInfo_;
    if (!face) {
        eng::LogError("导出失败：没有保存的脸");
        return;
    }
    const tk::Controller* mark = RemoveMark_();
    const FaceRenderOptions options{exportSize_, exportBackground_,
                                    mark != nullptr && mark->SelectedIndex() == 1 ? FaceWatermark::Hidden
                                                                                  : FaceWatermark::Shown};
    // The renderer loads its tables and pictures here, on the main thread, the first time.
    const FaceRenderer& renderer = FaceRenderer::Shared();
    exportJobFormat_ = exportFormat_;
    isSavePhoto_ = true;
    exportJob_ = std::async(std::launch::async | std::launch::deferred,
                            [&renderer, face = *face, options, format = exportFormat_] {
                                return AlbumPicture(renderer, face, options, format);
                            });
}

void SaveWnd::OnShare() {
    isSaveShare_ = true;
    SaveImg();
}

std::filesystem::path SaveWnd::FaceFilePath(const SaveInfo& face) {
    // A damaged creation time names no thumbnail either; the time of the export stands in.
    const auto number = face.ThumbnailNumber();
    const auto now = static_cast<std::int64_t>(std::trunc(TimeUtils::GetTimeStamp()));
    const std::string stem = "face-" + std::to_string(number ? *number : now);
    return eng::Application::AlbumPath() / (stem + std::string(FaceFile::Extension));
}

void SaveWnd::OnExportFaceFile() {
    const std::shared_ptr<SaveInfo> face = GameParams::CurSaveInfo_;
    if (!face) {
        eng::LogError("导出脸部文件失败：没有正在编辑的脸");
        return;
    }
    const std::filesystem::path file = FaceFilePath(*face);
    const std::string text = FaceFile::ToText(*face);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (ec || !WriteWholeFile(file, bytes)) {
        eng::LogError("导出脸部文件失败：无法写入 " + file.string());
        Msg::ShowNotice(LocalisedText("无法保存脸部文件"));
        return;
    }
    eng::Log("face file: saved " + file.string());
    Msg::ShowNotice(LocalisedFormat("脸部文件在 {0}", LeftToRight(file.string())));
}

bool SaveWnd::OnUpdate(int tick) {
    FinishExport();
    FinishShare();
    return UIBase::OnUpdate(tick);
}

void SaveWnd::FinishExport() {
    if (!isSavePhoto_ || !exportJob_.valid())
        return;
    isSavePhoto_ = false;
    // The first tick after the press takes the picture, waiting for the worker if it is not
    // done yet: an export always completes on the same frame, however busy the machine is.
    std::vector<std::uint8_t> picture;
    try {
        picture = exportJob_.get();
    } catch (const std::exception& e) {
        eng::LogError(std::string("导出失败：") + e.what());
        return;
    }
    ISDKUtils* bridge = SDKUtils::inst;
    if (picture.empty() || bridge == nullptr)
        eng::LogError("导出失败：图片为空或没有设备桥");
    else if (bridge->SaveImagesToPhoto(std::span<const std::uint8_t>(picture), exportJobFormat_))
        OpenSaveSuccess();
}

void SaveWnd::FinishShare() {
    Capture* capture = Capture::inst_;
    if (!isSaveShare_ || capture == nullptr || capture->isScreenShot)
        return;
    isSaveShare_ = false;
    const std::filesystem::path file = ISDKUtils::SharePicturePath();
    if (capture->Bytes_.empty())
        eng::LogError("分享失败：截图为空");
    else if (!WriteWholeFile(file, capture->Bytes_)) {
        eng::LogError("分享失败：无法写入 " + file.string());
        Msg::ShowNotice(LocalisedText("分享失败：存储空间已满或无法写入"));
    } else if (ISDKUtils* bridge = SDKUtils::inst)
        bridge->SharePhoto("");
    RestoreLayer();
}

void SaveWnd::RestoreLayer() {
    if (tk::Component* root = saveRoot_.Get())
        root->SetRenderLayerDeep(tk::UILayer);
}

void SaveWnd::OpenSaveSuccess() {
    if (!saveSuccessWnd_)
        saveSuccessWnd_ = std::make_unique<SaveSuccessWnd>();
    saveSuccessWnd_->Open();
}

void SaveWnd::OnRemoveWaterMarkBtn() {
    if (tk::Controller* mark = RemoveMark_())
        mark->SetSelectedIndex(0);
    ShowMarkState();
    // The answer may come after this component is gone; it then changes nothing.
    tk::Ref<tk::Component> root = saveRoot_;
    Msg::ShowVideo(Guard([this, root](bool watched) {
        if (!watched || root.Get() == nullptr || root.Get() != saveRoot_.Get())
            return;
        if (tk::Controller* mark = RemoveMark_())
            mark->SetSelectedIndex(1);
        ShowMarkState();
    }));
}

void SaveWnd::OnExit() {
    Leave(false);
}

void SaveWnd::OnHome() {
    Leave(true);
}

void SaveWnd::Leave(bool home) {
    if (leaving_)
        return;
    leaving_ = true;
    auto done = std::make_shared<bool>(false);
    auto leave = Guard([this, home, done](bool) {
        if (*done)
            return;
        *done = true;
        Close();
        if (home) {
            Msg::Send(MsgID::OpenMain);
            Msg::Send(MsgID::ClosePinlo);
        }
    });
    // Without an ads manager nobody would ever answer, and the window would never close.
    if (Msg::ShowInterstitial(leave) == nullptr && !*done)
        leave(false);
}

bool SaveWnd::OnClose() {
    // The framed face is only needed while the window is shown.
    if (tk::Loader* icon = icon_.Get())
        icon->SetTexture(nullptr);
    texture_.reset();
    // A picture still being drawn is not wanted any more; the worker is waited for.
    if (exportJob_.valid())
        exportJob_.wait();
    exportJob_ = {};
    isSavePhoto_ = false;
    isSaveShare_ = false;
    return UIBase::OnClose();
}

} // namespace mivo
