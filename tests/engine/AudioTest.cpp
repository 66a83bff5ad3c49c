/*
 * Exercises sound loading and playback through two back ends that are told apart by what they
 * leave behind. With silent output each play is appended to a list that the tests read back, with
 * its clip name, volume and frame time. With device output that list stays empty and the tests ask
 * SDL_mixer which channels are busy. The fixture opens silent output over a temporary resource
 * folder, and tests that need something else call Audio::Open again on top of it. The output, the
 * resource root and the log settings are shared by the whole process, so what SetUp changes
 * TearDown has to put back.
 */
#include "engine/Audio.h"

#include "engine/Connection.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <SDL_mixer.h>
#include <cmath>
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
        // Kept because the root is process-wide: without putting it back, later tests would look
        // for resources in a deleted folder.
        previousRoot_ = eng::Resources::Root();
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("mivo-audio-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Sound");
        // The explicit lengths matter: the headers contain zero bytes, and a string built from the
        // bare literal would end at the first one. After the header come only zeros, so these
        // files can be loaded by their signature but hold no sound to decode.
        Write("Sound/click.ogg", std::string("OggS\0\2\0\0", 8) + std::string(64, '\0'));
        Write("Sound/coin.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(32, '\0'));
        Write("Sound/readme.txt", "not a sound");
        eng::Resources::SetRoot(root_);
        // The callback writes into this fixture through the captured pointer, so TearDown
        // disconnects it before the fixture is destroyed.
        listener_ = eng::LogStream::AddListener([this](std::string_view message, std::string_view,
                                                       eng::LogKind) { logged_.emplace_back(message); });
        Audio::Open(eng::AudioOutput::Silent);
    }
    void TearDown() override {
        Audio::Close();
        listener_.Disconnect();
        eng::Resources::SetRoot(previousRoot_);
        std::filesystem::remove_all(root_);
        eng::LogStream::SetQuiet(false);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded on the next line. The parent folder must already exist, as a stream does not
    // create one.
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    std::filesystem::path root_, previousRoot_;
    eng::Connection listener_;
    std::vector<std::string> logged_;
};

TEST_F(AudioTest, SilentBackEndRecordsClipVolumeAndFrameTimeInOrder) {
    // With a manual clock, time moves only by the steps below, so the recorded times can be
    // predicted.
    eng::Player player(std::make_unique<eng::ManualClock>());
    auto click = Audio::LoadClip("Sound/click");
    auto coin = Audio::LoadClip("Sound/coin");
    ASSERT_TRUE(click);
    ASSERT_TRUE(coin);
    EXPECT_TRUE(Audio::IsSilent());

    // Ten frames of 16 ms put the first two plays at 0.160 s; the five frames further down add
    // 0.080 s, which puts the third at 0.240 s.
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
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // would let it through. It has to come out as 0, like the negative volume.
    for (float v : {-1.0f, 2.5f, std::numeric_limits<float>::quiet_NaN()})
        Audio::PlayOneShot(*click, v);
    ASSERT_EQ(Audio::Played().size(), 3u);
    EXPECT_EQ(Audio::Played()[0].volume, 0.0f);
    EXPECT_EQ(Audio::Played()[1].volume, 1.0f);
    EXPECT_EQ(Audio::Played()[2].volume, 0.0f);
}

TEST_F(AudioTest, MissingAndNonSoundResourcesGiveNoClip) {
    // Three different reasons for a null clip: no such file, a file whose first bytes are not
    // those of a sound, and a path that climbs out of the resource root.
    EXPECT_EQ(Audio::LoadClip("Sound/nothing"), nullptr);
    EXPECT_EQ(Audio::LoadClip("Sound/readme"), nullptr);
    EXPECT_EQ(Audio::LoadClip("../outside"), nullptr);
    EXPECT_TRUE(Audio::Played().empty());
}

TEST_F(AudioTest, ClipsAreSharedWhileInUse) {
    auto a = Audio::LoadClip("Sound/click");
    auto b = Audio::LoadClip("Sound/click");
    // The first pointer is still held during the second load, which is what makes the sharing
    // observable.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->Name(), "Sound/click");
}

TEST_F(AudioTest, WithoutASoundDeviceAutomaticTurnsSilentAndSaysSoOnce) {
    // An audio driver that does not exist stands for a machine without sound.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Whatever SetUp caused to be logged must not count towards the single line expected below.
    logged_.clear();
    // SDL reads the driver name from the environment while it initialises audio, so the variable
    // has to be set before this call and can be removed straight after it.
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

// Two seconds of a 440 Hz tone as 16-bit mono WAV: long enough to be still playing when checked.
std::string ToneWav() {
    // Two seconds make 44100 samples, or 88200 bytes at two bytes each.
    const int rate = 22050, samples = rate * 2;
    std::string pcm;
    for (int i = 0; i < samples; ++i) {
        // The 3.14159265 factor makes the product a double before i is multiplied in, so large
        // sample numbers cannot overflow an int. A peak of 8000 fits well inside 16 bits.
        const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        // WAV stores samples with the low byte first, whatever the byte order of the machine.
        pcm.push_back(static_cast<char>(v & 0xff));
        pcm.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts everything after itself: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data header, which gives 36, plus the samples. The byte rate is rate * 2 because a
    // mono 16-bit frame takes two bytes.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(pcm.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
           u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
           u32(static_cast<std::uint32_t>(pcm.size())) + pcm;
}

TEST_F(AudioTest, TheDeviceBackEndPlaysOverlappingClipsAtTheirVolume) {
    // SDL's dummy driver stands for a sound card: it consumes the mixed sound and plays nothing.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open(eng::AudioOutput::Device);
    ::unsetenv("SDL_AUDIODRIVER");
    // Fatal on purpose, since the mixer queries below mean nothing without an open device.
    ASSERT_FALSE(Audio::IsSilent());
    Write("Sound/tone.wav", ToneWav());
    auto tone = Audio::LoadClip("Sound/tone");
    ASSERT_TRUE(tone);

    Audio::PlayOneShot(*tone, 0.5f);
    ASSERT_EQ(Mix_Playing(-1), 1);
    // Which channel was picked is up to the back end, so it is searched for. The assertion before
    // guarantees that one is playing, and without that the loop would not end.
    int channel = 0;
    while (!Mix_Playing(channel))
        ++channel;
    // A volume of -1 only queries the channel. MIX_MAX_VOLUME is 128, so 0.5 has to arrive as 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    for (int i = 0; i < 24; ++i)
        Audio::PlayOneShot(*tone, 1);
    EXPECT_EQ(Mix_Playing(-1), 25) << "every sound overlaps the others, beyond the first 16 channels too";
    EXPECT_TRUE(Audio::Played().empty()) << "nothing is recorded when sounds are heard";

    // A file that only looks like a sound is refused when it is decoded, and nothing else stops.
    Write("Sound/fake.ogg", std::string("OggS", 4) + std::string(40, '\x01'));
    auto fake = Audio::LoadClip("Sound/fake");
    // Loading looks at the signature alone, so the clip exists; the failure comes with the play,
    // and the count stays at 25.
    ASSERT_TRUE(fake);
    Audio::PlayOneShot(*fake);
    EXPECT_EQ(Mix_Playing(-1), 25);
}

TEST_F(AudioTest, EveryShippedSoundDecodesOnTheDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Open(eng::AudioOutput::Device);
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(Audio::IsSilent());
    // Replaces the temporary root for this test only; TearDown restores the one from before SetUp.
    eng::Resources::SetRoot(MIVO_TEST_ASSETS);
    const auto folder = std::filesystem::path(MIVO_TEST_ASSETS) / "sounds";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no sounds shipped yet";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Clips are named without their extension, so a file click.ogg in this folder is asked for
        // as "sounds/click".
        const std::string path = "sounds/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto clip = Audio::LoadClip(path);
        ASSERT_TRUE(clip);
        logged_.clear();
        Audio::PlayOneShot(*clip);
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(logged_.empty()) << logged_.front();
    }
}

TEST(AudioFormats, RecognisesSoundFilesByTheirSignature) {
    auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("OggS....")));
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("RIFF....WAVEfmt ")));
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("fLaC....")));
    EXPECT_TRUE(Audio::LooksLikeSound(bytes("ID3\x03....")));
    // MPEG audio without a tag has no text to recognise, only the set bits that begin a frame.
    EXPECT_TRUE(Audio::LooksLikeSound({0xff, 0xfb, 0x90, 0x00}));
    // RIFF is a container for other media too, so the form name at byte 8 has to be WAVE as well.
    EXPECT_FALSE(Audio::LooksLikeSound(bytes("RIFF....AVI LIST")));
    EXPECT_FALSE(Audio::LooksLikeSound(bytes("\x89PNG")));
    EXPECT_FALSE(Audio::LooksLikeSound({}));
}

} // namespace
