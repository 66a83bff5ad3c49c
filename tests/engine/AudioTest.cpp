#include "engine/Audio.h"

#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using eng::Audio;

// A resource folder of its own with two sounds and a file that only pretends to be one.
class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        eng::LogStream::SetQuiet(true);
        previousRoot_ = eng::Resources::Root();
        root_ = std::filesystem::temp_directory_path() /
                ("mivo-audio-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Sound");
        Write("Sound/click.ogg", std::string("OggS\0\2\0\0", 8) + std::string(64, '\0'));
        Write("Sound/coin.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(32, '\0'));
        Write("Sound/readme.txt", "not a sound");
        eng::Resources::SetRoot(root_);
        listener_ = eng::LogStream::AddListener([this](std::string_view message, std::string_view,
                                                       eng::LogKind) { logged_.emplace_back(message); });
        Audio::Open(eng::AudioOutput::Silent);
    }
    void TearDown() override {
        Audio::Close();
        eng::LogStream::RemoveListener(listener_);
        eng::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
        eng::LogStream::SetQuiet(false);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    std::filesystem::path root_, previousRoot_;
    int listener_ = 0;
    std::vector<std::string> logged_;
};

TEST_F(AudioTest, SilentBackEndRecordsClipVolumeAndFrameTimeInOrder) {
    eng::Player player(std::make_unique<eng::ManualClock>());
    auto click = Audio::LoadClip("Sound/click");
    auto coin = Audio::LoadClip("Sound/coin");
    ASSERT_TRUE(click);
    ASSERT_TRUE(coin);
    EXPECT_TRUE(Audio::IsSilent());

    player.StepFrames(std::chrono::milliseconds(16), 10);
    Audio::PlayOneShot(*click, 0.5f);
    Audio::PlayOneShot(*coin); // overlapping: both are played
    player.StepFrames(std::chrono::milliseconds(16), 5);
    Audio::PlayOneShot(*click, 0);

    const auto& played = Audio::Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "Sound/click");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_NEAR(played[0].time, 0.160, 1e-9);
    EXPECT_EQ(played[1].clip, "Sound/coin");
    EXPECT_FLOAT_EQ(played[1].volume, 1.0f);
    EXPECT_NEAR(played[2].time, 0.240, 1e-9);
    EXPECT_FLOAT_EQ(played[2].volume, 0.0f) << "volume 0 still plays, silently";

    Audio::ClearPlayed();
    EXPECT_TRUE(Audio::Played().empty());
}

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
    auto click = Audio::LoadClip("Sound/click");
    ASSERT_TRUE(click);
    for (float v : {-1.0f, 2.5f, std::numeric_limits<float>::quiet_NaN()})
        Audio::PlayOneShot(*click, v);
    ASSERT_EQ(Audio::Played().size(), 3u);
    EXPECT_EQ(Audio::Played()[0].volume, 0.0f);
    EXPECT_EQ(Audio::Played()[1].volume, 1.0f);
    EXPECT_EQ(Audio::Played()[2].volume, 0.0f);
}

TEST_F(AudioTest, MissingAndNonSoundResourcesGiveNoClip) {
    EXPECT_EQ(Audio::LoadClip("Sound/nothing"), nullptr);
    EXPECT_EQ(Audio::LoadClip("Sound/readme"), nullptr);
    EXPECT_EQ(Audio::LoadClip("../outside"), nullptr);
    EXPECT_TRUE(Audio::Played().empty());
}

TEST_F(AudioTest, ClipsAreSharedWhileInUse) {
    auto a = Audio::LoadClip("Sound/click");
    auto b = Audio::LoadClip("Sound/click");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->Name(), "Sound/click");
}

TEST_F(AudioTest, WithoutASoundDeviceAutomaticTurnsSilentAndSaysSoOnce) {
    // An audio driver that does not exist stands for a machine without sound.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    logged_.clear();
    Audio::Open(eng::AudioOutput::Automatic);
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(Audio::IsSilent());
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("no sound device"), std::string::npos);

    auto click = Audio::LoadClip("Sound/click");
    ASSERT_TRUE(click);
    Audio::PlayOneShot(*click);
    Audio::PlayOneShot(*click);
    EXPECT_EQ(Audio::Played().size(), 2u);
    EXPECT_EQ(logged_.size(), 1u) << "playing adds no further log lines";
}

TEST(AudioFormats, RecognisesSoundFilesByTheirSignature) {
    auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("OggS....")));
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("RIFF....WAVEfmt ")));
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("fLaC....")));
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("ID3\x03....")));
    EXPECT_TRUE(Audio::LooksLikeSound({0xff, 0xfb, 0x90, 0x00}));
    EXPECT_FALSE(Audio::LooksLikeSound(bytes("RIFF....AVI LIST")));
    EXPECT_FALSE(Audio::LooksLikeSound(bytes("\x89PNG")));
    EXPECT_FALSE(Audio::LooksLikeSound({}));
}

} // namespace
