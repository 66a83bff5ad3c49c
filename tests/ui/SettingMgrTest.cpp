// The settings, language and help windows, the privacy page and the feedback mail.

#include "ui/SettingMgr.h"

#include "core/AppParam.h"
#include "core/MsgResults.h"
#include "data/LgeMgr.h"
#include "engine/Application.h"
#include "engine/Settings.h"
#include "tests/ui/ShippedWindowTest.h"
#include "toolkit/Button.h"
#include "toolkit/List.h"
#include "ui/HelpWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/SettingWindow.h"
#include "ui/SoundMgr.h"
#include "ui/VibratorMgr.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

// The sound, vibration and settings managers are real and listen on the bus, so a message sent by
// a test or a tapped button gets its actual effect. Messages meant for other parts of the app are
// only counted by the recorder.
class SettingMgrTest : public test::ShippedWindowTest {
protected:
    SettingMgrTest() {
        for (MsgID id : {MsgID::OnShare, MsgID::OpenExitWnd, MsgID::ChangeLge})
            recorder->Listen(id);
        // Links end up in opened instead of a browser. The opener is set through a static call and
        // captures this, so the destructor has to replace it with an empty one before the fixture
        // is gone.
        eng::Application::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        sound.InitMgr();
        vibrator.InitMgr();
        settings.InitMgr();
    }
    ~SettingMgrTest() override { eng::Application::SetUrlOpener({}); }

    // Opens the window by message, as the app does, and returns it only after Opened has run 30
    // frames, so taps do not land during the open animation.
    SettingWindow& OpenSettings() {
        EXPECT_EQ(Msg::Send(MsgID::OpenSettingWnd)->I_(), 1);
        Opened(settings.UI_());
        return *settings.UI_();
    }

    std::vector<std::string> opened;
    SoundMgr sound;
    VibratorMgr vibrator;
    SettingMgr settings;
};

TEST_F(SettingMgrTest, TheSettingsShowTheirTextsTheSwitchesAndTheCurrentLanguage) {
    // Sound is turned off first so that the two switches start in different states. The taps below
    // then check one change in each direction: sound from off to on, vibration from on to off.
    Msg::Send(MsgID::SwitchSoundStatus, 0);
    SettingWindow& wnd = OpenSettings();
    EXPECT_EQ(TextAt(wnd, "_BtmPanel/title"), "Settings");
    const std::pair<const char*, const char*> texts[] = {
        {"_SoundBtn", "Sound"},           {"_VibBtn", "Vibration"},     {"_LanguageBtn", "Language"},
        {"_PrivacyBtn", "Privacy"},       {"_ContactUs", "Contact us"}, {"_ShareBtn", "Share"},
        {"_LanguageBtn/desc", "English"}, {"_ExitBtn", "Quit"}};
    for (const auto& [path, text] : texts)
        EXPECT_EQ(TextAt(wnd, std::string("_BtmPanel/") + path), text) << path;
    EXPECT_FALSE(wnd.SoundBtn_->Selected());
    EXPECT_TRUE(wnd.VibBtn_->Selected());

    TapAt(wnd, "_BtmPanel/_SoundBtn");
    TapAt(wnd, "_BtmPanel/_VibBtn");
    EXPECT_TRUE(wnd.SoundBtn_->Selected());
    EXPECT_EQ(sound.SoundValue_(), 1);
    EXPECT_FALSE(vibrator.IsOpen());
    // These two buttons only send a message. Nothing in this fixture handles it, so the count is
    // all there is to check.
    TapAt(wnd, "_BtmPanel/_ShareBtn");
    TapAt(wnd, "_BtmPanel/_ExitBtn");
    EXPECT_EQ(recorder->Count(MsgID::OnShare), 1);
    EXPECT_EQ(recorder->Count(MsgID::OpenExitWnd), 1);
}

TEST_F(SettingMgrTest, PrivacyOpensThePageAndContactWritesTheFeedbackMail) {
    const test::ScopedOverride privacy(AppParam::PrivacyURL_, std::string("https://privacy.example/mivo"));
    // The address lives in the global settings, so the old value is kept here and written back at
    // the end of the test.
    const std::string savedEmail = eng::Settings::GetString("app.feedbackEmail");
    eng::Settings::Set("app.feedbackEmail", "help@mivo.example");
    SettingWindow& wnd = OpenSettings();
    TapAt(wnd, "_BtmPanel/_PrivacyBtn");
    EXPECT_EQ(opened, std::vector<std::string>{"https://privacy.example/mivo"});

    TapAt(wnd, "_BtmPanel/_ContactUs");
    // The count is asserted, not just expected, because the next line takes element 0.
    ASSERT_EQ(device->mails.size(), 1u);
    const test::RecordingDevice::Mail& mail = device->mails[0];
    EXPECT_EQ(mail.email, "help@mivo.example");
    EXPECT_EQ(mail.title, "Feedback");
    // Five line breaks leave the user room to write above a rule of 51 dashes. The product name
    // and the plea follow below it.
    EXPECT_EQ(mail.content, "\n\n\n\n\n" + std::string(51, '-') + "\n" + eng::Application::ProductName() +
                                "\nPlease do not change the text below the line. Thank you!");
    EXPECT_EQ(mail.error, "There is no mail app on your phone");
    eng::Settings::Set("app.feedbackEmail", savedEmail);
}

TEST_F(SettingMgrTest, ChoosingALanguageInTheListChangesEveryOpenWindowAtOnce) {
    SettingWindow& settingWnd = OpenSettings();
    TapAt(settingWnd, "_BtmPanel/_LanguageBtn");
    LanguageWindow* languages = settings.LanguageWnd_();
    Opened(languages);
    EXPECT_EQ(TextAt(*languages, "_BtmPanel/title"), "Language");
    tk::List* list = languages->List_.Get();
    ASSERT_NE(list, nullptr);
    // The row order matters here: 0 is the current language, English, 1 is Simplified Chinese and
    // 7 is Arabic. Each row shows its language's own name, whatever language is current.
    ASSERT_EQ(list->NumItems(), 13);
    EXPECT_EQ(list->SelectedIndex(), 0);
    // A row is scrolled into view and given a frame before its cell is asked for, since the cell
    // may be null otherwise. Row 7 is read without further scrolling, so it has to be on show
    // together with row 1.
    list->ScrollToView(1);
    Frames(1);
    tk::Component* chinese = list->CellForItem(1);
    ASSERT_NE(chinese, nullptr);
    EXPECT_EQ(chinese->ShownText(), "简体中文");
    ASSERT_NE(list->CellForItem(7), nullptr);
    EXPECT_EQ(list->CellForItem(7)->ShownText(), "عربي");

    // Both windows stay open during the tap. Their texts must change in place within two frames,
    // without being reopened.
    touch.Tap(*chinese);
    Frames(2);
    EXPECT_EQ(LgeMgr::Current_(), "ChineseSimplified");
    EXPECT_EQ(list->SelectedIndex(), 1);
    EXPECT_EQ(TextAt(*languages, "_BtmPanel/title"), "语言！");
    EXPECT_EQ(TextAt(settingWnd, "_BtmPanel/title"), "设置！");
    EXPECT_EQ(TextAt(settingWnd, "_BtmPanel/_SoundBtn"), "声音");
    EXPECT_EQ(TextAt(settingWnd, "_BtmPanel/_LanguageBtn/desc"), "简体中文");
    EXPECT_EQ(TextAt(settingWnd, "_BtmPanel/_ExitBtn"), "退出") << "package texts follow too";

    // The next opening shows the new language selected.
    TapAt(*languages, "_BtmPanel/_CloseBtn", 40);
    EXPECT_FALSE(languages->Exist_());
    // This time the window is opened by its message instead of the button. The old pointer is used
    // again because the manager keeps the window object after closing.
    Msg::Send(MsgID::OpenLanguageWnd);
    Opened(languages);
    EXPECT_EQ(languages->List_->SelectedIndex(), 1);
}

TEST_F(SettingMgrTest, TheHelpExplainsEveryStepOfMakingAFaceAndTheKeys) {
    EXPECT_EQ(Msg::Send(MsgID::OpenHelpWnd)->I_(), 1);
    HelpWindow* help = settings.HelpWnd_();
    Opened(help);
    EXPECT_EQ(TextAt(*help, "_BtmPanel/title"), "Help");
    // The cast gives null both when the child is missing and when it is not a list, so one
    // assertion covers both.
    auto* list = dynamic_cast<tk::List*>(At(*help, "_BtmPanel/_List"));
    ASSERT_NE(list, nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < list->NumItems(); ++i) {
        list->ScrollToView(i);
        Frames(1);
        tk::Component* cell = list->CellForItem(i);
        ASSERT_NE(cell, nullptr);
        titles.push_back(cell->GetChild("title")->ShownText());
        EXPECT_FALSE(cell->GetChild("desc")->ShownText().empty()) << titles.back();
    }
    // The titles are compared as a whole after the loop, which checks their number and order too
    // and prints the full list on a mismatch.
    EXPECT_EQ(titles, (std::vector<std::string>{"Make a face", "Pick a layer", "Choose a part",
                                                "Drag to move", "Resize", "Pairs", "Back and forward",
                                                "Locked parts", "Save", "Export", "Share", "History",
                                                "Keyboard shortcuts", "F1", "Ctrl + wheel"}));
    TapAt(*help, "_BtmPanel/_CloseBtn", 40);
    EXPECT_FALSE(help->Exist_());
}

} // namespace
} // namespace mivo
