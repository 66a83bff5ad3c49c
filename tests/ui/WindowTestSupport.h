#pragma once

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/MutilLge.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/Resources.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Material.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "ui/UIBase.h"
#include "ui/UIRoot.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo::test {

/// Collects the errors and warnings logged while it exists and keeps the log quiet.
class QuietLog {
public:
    QuietLog() {
        eng::LogStream::SetQuiet(true);
        handle_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                if (kind == eng::LogKind::Error || kind == eng::LogKind::Warning)
                    problems.emplace_back(message);
            });
    }
    ~QuietLog() { eng::LogStream::RemoveListener(handle_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    bool Has(std::string_view part) const {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> problems;

private:
    int handle_ = 0;
};

/// Points the resources at another folder for the lifetime of the object.
class ResourceRoot {
public:
    explicit ResourceRoot(const std::filesystem::path& root) : saved_(eng::Resources::Root()) {
        eng::Resources::SetRoot(root);
    }
    ~ResourceRoot() { eng::Resources::SetRoot(saved_); }
    ResourceRoot(const ResourceRoot&) = delete;
    ResourceRoot& operator=(const ResourceRoot&) = delete;

private:
    std::filesystem::path saved_;
};

/// A window whose package and component are chosen by the test, counting its hooks.
class TestWindow : public UIBase {
public:
    TestWindow(std::string pkg, std::string wnd, std::uint8_t mask = 4)
        : pkg_(std::move(pkg)), wnd_(std::move(wnd)), mask_(mask) {}

    std::string PkgName_() const override { return pkg_; }
    std::string WndName_() const override { return wnd_; }
    std::uint8_t CanShowAdsBanner_() const override { return mask_; }
    bool CanCloseForBlank_() const override { return closeForBlank; }
    bool OnUpdate(int tick) override {
        ++updates;
        if (onUpdate)
            onUpdate(tick);
        return false;
    }
    void ChangeLge() override { ++languageChanges; }

    int opens = 0;
    int openedCount = 0;
    int shows = 0;
    int closes = 0;
    int updates = 0;
    int languageChanges = 0;
    int closeClicks = 0;
    bool closeForBlank = true;
    std::function<void(int)> onUpdate;

    using UIBase::Child;
    using UIBase::CloseBtn_;
    using UIBase::CloseTwen_;
    using UIBase::CoinBtn_;
    using UIBase::Occlude_;
    using UIBase::TitleLab_;

protected:
    bool OnOpen() override {
        ++opens;
        return UIBase::OnOpen();
    }
    void OnOpened() override { ++openedCount; }
    bool OnShow() override {
        ++shows;
        return UIBase::OnShow();
    }
    bool OnClose() override {
        ++closes;
        return UIBase::OnClose();
    }
    void OnCloseBtn(tk::EventContext* context) override {
        ++closeClicks;
        UIBase::OnCloseBtn(context);
    }

private:
    std::string pkg_;
    std::string wnd_;
    std::uint8_t mask_;
};

/// The window framework on a stepped engine: a stage of `width` x `height` pixels attached to
/// the player, the bus, a recorder for what windows send, and the window root, ticked by
/// every frame as the manager controller would. Packages come from a temporary resource folder
/// the test writes them into (WritePackage), with stub pictures.
class WindowTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds Frame{16};

    explicit WindowTest(int width = 1080, int height = 2340) {
        tk::Packages::Clear();
        AppParam::SetScreen(width, height, 0);
        stage.SetScreenSize(width, height);
        stage.Attach(engine.GetPlayer());
        root->InitMgr();
        tickStep_ = engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] {
            bus->OnUpdate(16);
            if (ticking)
                root->OnUpdate(16);
        });
        touch.frame = [this] { Frames(1); };
        const auto locales = engine.Dir().Root() / "assets" / "cfg" / "locales";
        std::filesystem::create_directories(locales);
        std::ofstream(locales / "en.txt") << "历史=History\nLv.{0}=Lv.{0}\n";
        LgeMgr::Reset();
        MutilLge::Reset();
        WritePackage("UtilsPkg", R"({"components": {
            "_Occlude": {"size": [100, 100]},
            "HitTxt2": {"size": [300, 60], "children": [{"kind": "text", "name": "title1", "size": [300, 60]}]},
            "HitTxt": {"size": [300, 60], "children": [{"kind": "text", "name": "title1", "size": [300, 60]}]}}})");
    }
    ~WindowTest() override {
        engine.GetPlayer().RemoveStep(tickStep_);
        root.reset();
        recorder.reset();
        bus.reset();
        tk::Packages::Clear();
        AppParam::Clear();
        LgeMgr::Reset();
        MutilLge::Reset();
    }

    /// Writes assets/UI/<name>/package.json into the temporary resource folder.
    void WritePackage(const std::string& name, std::string_view json) {
        const auto folder = engine.Dir().Root() / "assets" / "UI" / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "package.json") << json;
        tk::Packages::Remove(name);
    }

    /// Runs 16 ms frames.
    void Frames(int count = 1) { engine.StepFrames(Frame, count); }
    /// Runs frames for at least `ms` milliseconds.
    void RunFor(int ms) { Frames((ms + 15) / 16); }

    QuietLog log;
    SteppedEngine engine;
    ResourceRoot resources{engine.Dir().Root() / "assets"};
    StubPictures pictures;
    tk::Stage stage;
    std::unique_ptr<MessageCenter> bus = std::make_unique<MessageCenter>();
    std::unique_ptr<BusRecorder> recorder = std::make_unique<BusRecorder>(std::initializer_list<MsgID>{
        MsgID::AdsPos, MsgID::NoClicksForLongTime, MsgID::PlayClipSound, MsgID::GetCoin, MsgID::OpenShop});
    std::unique_ptr<UIRoot> root = std::make_unique<UIRoot>();
    TouchSimulator touch{stage};
    /// Whether frames tick the window root.
    bool ticking = true;

private:
    int tickStep_ = 0;
    // Notices show the current language's texts through the lookup that start-up installs.
    const ScopedOverride<Msg::LocaliseHook> localise_{Msg::Localise, LocalisedTextOrKey};
};

/// Whether an image carries the shine of the buttons that invite a tap (ShaderUtils::SetButtonFlash).
inline ::testing::AssertionResult HasButtonShine(const tk::Image* image) {
    const tk::Material* material = image != nullptr ? image->GetMaterial().get() : nullptr;
    if (material == nullptr || material->Shader() != tk::Material::FlashShader)
        return ::testing::AssertionFailure() << "the image has no flash material";
    if (material->GetInt("_Angle") != 135 || material->GetFloat("_Width") != 0.05f ||
        material->GetFloat("_LoopTime") != 3.3f || material->GetInt("_Interval") != 3)
        return ::testing::AssertionFailure()
               << "the flash is " << material->GetInt("_Angle") << " degrees, "
               << material->GetFloat("_Width") << " wide, " << material->GetFloat("_LoopTime")
               << " s a sweep, " << material->GetInt("_Interval") << " s between sweeps";
    return ::testing::AssertionSuccess();
}

} // namespace mivo::test
