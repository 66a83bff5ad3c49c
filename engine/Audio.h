#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A sound loaded from a resource (OGG Vorbis, WAV, FLAC or MP3). Immutable; shared by every
/// player of it.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The resource path it was loaded by ("Sound/click").
    const std::string& Name() const { return name_; }

private:
    friend class Audio;
    AudioClip(std::string name, std::vector<std::uint8_t> bytes);
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    mutable void* chunk_ = nullptr; // decoded samples of the sound device, made on first play
};

/// One sound the silent back end played.
struct PlayedSound {
    std::string clip; ///< the clip's resource path
    float volume;     ///< 0 silent .. 1 full
    double time;      ///< unscaled frame time of the play, seconds
};

/// Where sounds go.
enum class AudioOutput : std::uint8_t {
    Automatic, ///< the sound device when there is one, otherwise silent
    Device,    ///< the sound device; silent (with a log line) when it cannot be opened
    Silent     ///< nothing is heard; every play is recorded (headless runs and tests)
};

/// One-shot sound playback: every play overlaps the sounds already playing.
class Audio {
public:
    /// Chooses the back end. Without a call, the first play or load opens Automatic.
    static void Open(AudioOutput output = AudioOutput::Automatic);
    /// Stops every sound and releases the sound device.
    static void Close();
    /// Whether sounds are recorded instead of heard.
    static bool IsSilent();

    /// Loads a clip by resource path (extension left out); clips are shared while in use.
    /// Null when the resource does not exist or is not a sound.
    static std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
    /// Plays a clip once at a volume between 0 and 1 (clamped).
    static void PlayOneShot(const AudioClip& clip, float volume = 1);

    /// What the silent back end played since it was opened or last cleared, in order.
    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();

    /// Whether bytes look like a sound file this player understands.
    static bool LooksLikeSound(const std::vector<std::uint8_t>& bytes);
};

} // namespace eng
