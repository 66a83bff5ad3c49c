/*
 * Drives the sound and vibration managers by message and checks what reaches the silent audio
 * output, the preference store and a recording platform bridge. The fixture opens the audio
 * output, adds the bridge to the stepped engine's scene and points SDKUtils::inst at it before a
 * test body runs; a MessageCenter lives as long as the fixture. A test of a manager constructs it
 * and calls InitMgr before it sends anything. Where a setting has to outlive its manager, the
 * preferences are flushed, the store is reopened and the cache is reset before a second manager
 * reads it.
 */
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Audio.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"
#include "ui/SoundManager.h"
#include "ui/SoundMgr.h"
#include "ui/VibratorMgr.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace mivo {
namespace {

// Keeps each request as a (milliseconds, amplitude) pair in call order, so a test can tell which
// request was held back and not just how many.
class RecordingBridge : public NullUtils {
public:
    void SetVibrator(std::int64_t milliseconds, std::int32_t amplitude) override {
        vibrations.emplace_back(milliseconds, amplitude);
    }
    std::vector<std::pair<std::int64_t, std::int32_t>> vibrations;
};

class SoundAndVibrationTest : public ::testing::Test {
protected:
    SoundAndVibrationTest() {
        eng::Audio::Close();
        eng::Audio::Open(eng::AudioOutput::Silent);
        eng::Audio::ClearPlayed();
        bridge = &engine.GetScene().CreateObject("bridge").AddComponent<RecordingBridge>();
        SDKUtils::inst = bridge;
    }
    ~SoundAndVibrationTest() override { eng::Audio::Close(); }

    test::SteppedEngine engine;
    RecordingBridge* bridge = nullptr;
    // Members are destroyed in reverse order: the bus, then this override, then the engine whose
    // scene holds the bridge.
    const test::ScopedOverride<ISDKUtils*> sdkUtils{SDKUtils::inst};
    std::unique_ptr<MessageCenter> bus = std::make_unique<MessageCenter>();
};

TEST_F(SoundAndVibrationTest, TheSoundTableNamesAClipForEverySoundTheAppPlays) {
    for (const char* name :
         {"通用点击（界面）", "通用-开始", "保存成功", "获得素材", "通用-金币", "通用-礼包奖励1", "成就"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(SoundManager::GetSingleData(std::string_view(name)), nullptr);
    }
    EXPECT_EQ(SoundManager::GetSingleData(std::string_view("没有这个声音")), nullptr);
    ASSERT_NE(SoundManager::GetSingleData(1), nullptr);
    EXPECT_EQ(SoundManager::GetSingleData(1)->Name, "通用点击（界面）");
    // Exsit takes the path with its "sounds/" prefix, while GetSingleData takes the bare name or
    // the number.
    EXPECT_TRUE(SoundManager::Exsit("sounds/成就"));
    EXPECT_FALSE(SoundManager::Exsit("sounds/nothing"));
    // Equals the number of names in the loop above, so a sound added to the table must be added
    // there too.
    EXPECT_EQ(SoundManager::GetDatas().size(), 7u);
}

TEST_F(SoundAndVibrationTest, SoundsPlayAtFullVolumeWhileOnAndSilentlyWhileOff) {
    SoundMgr sound;
    sound.InitMgr();
    EXPECT_EQ(Msg::Send(MsgID::GetSoundStatus)->I_(), 1);
    IMsgRst* r = Msg::PlaySound("通用-金币");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 1);
    Msg::Send(MsgID::SwitchSoundStatus, 0);
    EXPECT_EQ(Msg::Send(MsgID::GetSoundStatus)->I_(), 0);
    // Switched off, a known sound is still handed to the audio output, at volume 0, so three
    // PlaySound calls leave two records.
    Msg::PlaySound("通用-金币");
    Msg::PlaySound("没有这个声音");

    const auto& played = eng::Audio::Played();
    ASSERT_EQ(played.size(), 2u) << "an unknown name plays nothing";
    EXPECT_EQ(played[0].clip, "sounds/通用-金币");
    EXPECT_FLOAT_EQ(played[0].volume, 1);
    EXPECT_FLOAT_EQ(played[1].volume, 0);
}

TEST_F(SoundAndVibrationTest, TheSoundSwitchIsStoredAndReadBackAtTheNextStart) {
    {
        SoundMgr sound;
        sound.InitMgr();
        // The next line reads the store directly, past the preference cache, so the pending write
        // has to be flushed first.
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        EXPECT_EQ(engine.Store().GetInt("_SoundValue"), 1) << "the default is written back";
        Msg::Send(MsgID::SwitchSoundStatus, 0);
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        EXPECT_EQ(engine.Store().GetInt("_SoundValue"), 0);
        sound.ResetMgr();
        EXPECT_EQ(Msg::Send(MsgID::GetSoundStatus), nullptr) << "a reset unbinds";
    }
    engine.ReopenStore();
    PlayerPrefsMgr::ResetCache();
    SoundMgr again;
    again.InitMgr();
    EXPECT_EQ(again.SoundValue_(), 0);
}

TEST_F(SoundAndVibrationTest, VibrationRequestsReachTheDeviceOnlyWhileSwitchedOn) {
    VibratorMgr vibrator;
    vibrator.InitMgr();
    EXPECT_EQ(Msg::Send(MsgID::VibratorStatus)->I_(), 1);
    EXPECT_EQ(Msg::Send(MsgID::SetVibrator, 15, 170)->I_(), 1);
    Msg::Send(MsgID::OpenVibrator, 0);
    EXPECT_EQ(Msg::Send(MsgID::VibratorStatus)->I_(), 0);
    Msg::Send(MsgID::SetVibrator, 15, 170);
    Msg::Send(MsgID::OpenVibrator, 1);
    Msg::Send(MsgID::SetVibrator, 30, 80);
    EXPECT_EQ(bridge->vibrations, (std::vector<std::pair<std::int64_t, std::int32_t>>{{15, 170}, {30, 80}}));
}

TEST_F(SoundAndVibrationTest, OnlyOneSwitchesVibrationOnAndTheChoiceSurvivesARestart) {
    {
        VibratorMgr vibrator;
        vibrator.InitMgr();
        // Any value is stored as it came, but 2 counts as off, both now and after the restart.
        Msg::Send(MsgID::OpenVibrator, 2);
        EXPECT_FALSE(vibrator.IsOpen());
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        EXPECT_EQ(engine.Store().GetInt("OpenVibrator"), 2);
    }
    engine.ReopenStore();
    PlayerPrefsMgr::ResetCache();
    VibratorMgr again;
    again.InitMgr();
    EXPECT_FALSE(again.IsOpen());
    Msg::Send(MsgID::SetVibrator, 15, 170);
    EXPECT_TRUE(bridge->vibrations.empty());
}

} // namespace
} // namespace mivo
