#include "face/SaveWnd.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "face/Capture.h"
#include "face/SaveSuccessWnd.h"
#include "platform/ISDKUtils.h"
#include "platform/SDKUtils.h"
#include "toolkit/Controller.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/WindowLayout.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <unistd.h>

namespace mivo {

namespace {

// Writes the bytes through a temporary file that replaces `file` only once it is complete, so
// a full disk never leaves a half-written picture behind for the share to pick up.
bool WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    const auto temp =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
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
    }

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

void SaveWnd::ChangeLge() {
    MText_(exportBtn_.Get(), "导出到相册");
    MText_(shareBtn_.Get(), "分享给...");
    MText_(title_.Get(), "保存[大]");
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
        isSavePhoto_ = false;
        isSaveShare_ = false;
        return;
    }
    root->SetRenderLayerDeep(tk::CaptureLayer);
    capture->SetRect(Capture::ScreenRect(*root));
}

void SaveWnd::OnExport() {
    tk::Controller* mark = RemoveMark_();
    if (mark == nullptr || mark->SelectedIndex() != 1) {
        isSavePhoto_ = true;
        SaveImg();
        return;
    }
    // Without the watermark the album gets the face itself, at the size the editor took it.
    ISDKUtils* bridge = SDKUtils::inst;
    if (!texture_ || texture_->Empty() || bridge == nullptr) {
        eng::LogError("导出失败：没有图片或设备桥");
        return;
    }
    if (bridge->SaveImagesToPhoto(*texture_))
        OpenSaveSuccess();
}

void SaveWnd::OnShare() {
    isSaveShare_ = true;
    SaveImg();
}

bool SaveWnd::OnUpdate(int tick) {
    FinishCaptures();
    return UIBase::OnUpdate(tick);
}

void SaveWnd::FinishCaptures() {
    Capture* capture = Capture::inst_;
    if (capture == nullptr || (!isSavePhoto_ && !isSaveShare_))
        return;
    if (isSavePhoto_ && !capture->isScreenShot) {
        isSavePhoto_ = false;
        ISDKUtils* bridge = SDKUtils::inst;
        // The capture's PNG bytes are the album picture as they are: decoding them only for
        // the bridge to encode the same pixels again would double the cost of an export.
        if (capture->Bytes_.empty() || bridge == nullptr)
            eng::LogError("导出失败：截图为空或没有设备桥");
        else if (bridge->SaveImagesToPhoto(std::span<const std::uint8_t>(capture->Bytes_)))
            OpenSaveSuccess();
        RestoreLayer();
    }
    if (isSaveShare_ && !capture->isScreenShot) {
        isSaveShare_ = false;
        const std::filesystem::path file = ISDKUtils::SharePicturePath();
        if (capture->Bytes_.empty())
            eng::LogError("分享失败：截图为空");
        else if (!WriteWholeFile(file, capture->Bytes_))
            eng::LogError("分享失败：无法写入 " + file.string());
        else if (ISDKUtils* bridge = SDKUtils::inst)
            bridge->SharePhoto("");
        RestoreLayer();
    }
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
    isSavePhoto_ = false;
    isSaveShare_ = false;
    return UIBase::OnClose();
}

} // namespace mivo
