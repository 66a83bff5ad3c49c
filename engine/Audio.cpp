/*
 * Plays short sounds through SDL_mixer, or only records them when output is silent or no device
 * opens. Audio's static methods work on one shared State that holds the current backend and a weak
 * cache of clips. LoadClip fetches and checks the encoded bytes; PlayOneShot passes them to the
 * backend, and the mixer decodes them at the first play and keeps the result in the clip. Decoded
 * samples must be freed before the device closes, which fixes the order of steps in Close.
 */
#include "engine/Audio.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <map>
#include <string_view>
#include <unistd.h>

namespace eng {

namespace {

// Channels are added as sounds overlap, up to this many; beyond it the oldest sound stops.
constexpr int InitialChannels = 16;
constexpr int MaxChannels = 64;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Silent() const = 0;
    // `chunk` is the clip's own slot for decoded samples, passed by reference so that the backend
    // can fill it; the silent backend leaves it alone.
    virtual void Play(const AudioClip& clip, void*& chunk, const std::vector<std::uint8_t>& bytes,
                      float volume) = 0;
};

class SilentBackend final : public Backend {
public:
    bool Silent() const override { return true; }
    void Play(const AudioClip& clip, void*&, const std::vector<std::uint8_t>&, float volume) override {
        played.push_back({clip.Name(), volume, Time::unscaledTime()});
    }
    std::vector<PlayedSound> played;
};

// Sound libraries below SDL (ALSA above all) print their own complaints straight to standard
// error while a device is looked for. While alive, this catches them; on the way out they go to
// the log, where they can be read without filling the console.
class DriverChatter {
public:
    DriverChatter() {
        // Text already buffered belongs to the real standard error and must leave before the
        // descriptor is redirected.
        std::fflush(stderr);
        capture_ = std::tmpfile();
        // saved_ at -1 means that nothing was redirected, either because there is no temporary
        // file or because a call failed; the destructor then only closes the file.
        saved_ = capture_ != nullptr ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(capture_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~DriverChatter() {
        if (saved_ >= 0) {
            // Text still buffered goes into the capture file first. The descriptor is restored
            // before anything is logged, so the log's own output cannot end up in the file being
            // read.
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            std::rewind(capture_);
            char line[1024];
            // A line longer than the buffer comes out as several log entries.
            while (std::fgets(line, sizeof line, capture_) != nullptr) {
                std::string_view text = line;
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.remove_suffix(1);
                if (!text.empty())
                    Log(fmt::format("Audio driver: {}", text));
            }
        }
        if (capture_ != nullptr)
            std::fclose(capture_);
    }
    DriverChatter(const DriverChatter&) = delete;
    DriverChatter& operator=(const DriverChatter&) = delete;

private:
    std::FILE* capture_ = nullptr;
    int saved_ = -1;
};

class MixerBackend final : public Backend {
public:
    // Opens the sound device; false (with the reason in `why`) when there is none.
    bool OpenDevice(std::string& why) {
        // Lives until the function returns, so it covers the failure paths as well.
        const DriverChatter chatter;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
            // The reason is fetched before the clean-up calls, which could replace it. What was
            // started is undone here because open_ stays false and the destructor will then do
            // nothing.
            why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        channels_ = Mix_AllocateChannels(InitialChannels);
        open_ = true;
        return true;
    }
    ~MixerBackend() override {
        if (open_) {
            Mix_HaltChannel(-1);
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    bool Silent() const override { return false; }
    void Play(const AudioClip& clip, void*& chunk, const std::vector<std::uint8_t>& bytes,
              float volume) override {
        if (!chunk) {
            // SDL reads the clip's bytes in place without copying them. The 1 passed to
            // Mix_LoadWAV_RW makes it close the reader, also when decoding fails.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (!chunk) {
                LogWarning(fmt::format("Audio: cannot decode {}: {}", clip.Name(), Mix_GetError()));
                // The slot stays null, so the next play of this clip tries again and warns again.
                return;
            }
        }
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0 && channels_ < MaxChannels) {
            const int before = channels_;
            // Doubles the channels, 16 to 32 to 64. New channels are numbered after the old ones,
            // so the first free one has the old count as its number: 16 after the first growth.
            channels_ = Mix_AllocateChannels(std::min(channels_ * 2, MaxChannels));
            channel = channels_ > before ? before : -1;
        }
        if (channel < 0) {
            // At the limit the sound that has played longest gives up its channel.
            channel = Mix_GroupOldest(-1);
            if (channel >= 0)
                Mix_HaltChannel(channel);
        }
        if (channel < 0)
            return;
        // The volume is set before the channel starts so the first samples are already right.
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
        Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk), 0);
    }

private:
    bool open_ = false;
    int channels_ = 0;
};

struct State {
    std::unique_ptr<Backend> backend;
    // Not an owner: it must be cleared whenever `backend` is replaced or dropped.
    SilentBackend* silent = nullptr; // the backend when it is the silent one
    std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> clips;
};

State& St() {
    static State state;
    return state;
}

// Opens the device at first use. Open always leaves a backend in place, falling back to the silent
// one, so the dereference holds.
Backend& Current() {
    if (!St().backend)
        Audio::Open();
    return *St().backend;
}

void UseSilent() {
    auto silent = std::make_unique<SilentBackend>();
    St().silent = silent.get();
    St().backend = std::move(silent);
}

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* magic) {
    // The length is compared first, so a short file is never read past its end.
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {}

AudioClip::~AudioClip() {
    // Null if the clip was never decoded or Close has already freed its samples.
    if (chunk_)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

void Audio::Open(AudioOutput output) {
    // Drops the previous backend first, so Open can also be used to switch outputs.
    Close();
    if (output == AudioOutput::Silent) {
        UseSilent();
        return;
    }
    auto mixer = std::make_unique<MixerBackend>();
    std::string why;
    if (mixer->OpenDevice(why)) {
        St().backend = std::move(mixer);
        return;
    }
    // The one line about sound a user without a sound device sees.
    LogWarning(fmt::format("Audio: no sound device ({}); sounds are not heard", why));
    UseSilent();
}

void Audio::Close() {
    // Decoded samples belong to the device; drop them before it goes away.
    for (auto& [name, weak] : St().clips)
        if (auto clip = weak.lock(); clip && clip->chunk_) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk_));
            // A clip may outlive the device; with the slot cleared, its next play decodes it again
            // and its destructor does not free the samples twice.
            clip->chunk_ = nullptr;
        }
    St().backend.reset();
    St().silent = nullptr;
}

bool Audio::IsSilent() {
    return Current().Silent();
}

bool Audio::LooksLikeSound(const std::vector<std::uint8_t>& bytes) {
    if (StartsWith(bytes, 0, "OggS") || StartsWith(bytes, 0, "fLaC") || StartsWith(bytes, 0, "ID3"))
        return true;
    // RIFF also wraps other kinds of data, so the type at byte 8 is checked too.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        return true;
    // A bare MPEG audio stream starts with a frame sync: eleven set bits.
    return bytes.size() >= 2 && bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0;
}

// A clip is shared for as long as someone holds it. The cache keeps only weak references, so once
// the last holder lets go, the next call loads it afresh.
std::shared_ptr<const AudioClip> Audio::LoadClip(std::string_view resourcePath) {
    auto& clips = St().clips;
    if (auto it = clips.find(resourcePath); it != clips.end())
        if (auto clip = it->second.lock())
            return clip;
    auto bytes = Resources::LoadBytes(resourcePath);
    if (!bytes) {
        LogWarning(fmt::format("Audio: no sound resource {}", resourcePath));
        return nullptr;
    }
    if (!LooksLikeSound(*bytes)) {
        LogWarning(fmt::format("Audio: {} is not a sound", resourcePath));
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip(new AudioClip(std::string(resourcePath), std::move(*bytes)));
    clips[std::string(resourcePath)] = clip;
    // Clears out entries whose clips are gone; the new one survives because `clip` still holds it.
    std::erase_if(clips, [](const auto& entry) { return entry.second.expired(); });
    return clip;
}

void Audio::PlayOneShot(const AudioClip& clip, float volume) {
    if (!(volume >= 0)) // also catches NaN
        volume = 0;
    // Limits the volume to 0 to 1, so 1.5 plays as 1.
    volume = std::min(volume, 1.0f);
    Current().Play(clip, clip.chunk_, clip.bytes_, volume);
}

const std::vector<PlayedSound>& Audio::Played() {
    // Gives callers an empty list to refer to when a real device plays and nothing is recorded.
    static const std::vector<PlayedSound> none;
    return St().silent ? St().silent->played : none;
}

void Audio::ClearPlayed() {
    if (St().silent)
        St().silent->played.clear();
}

} // namespace eng
