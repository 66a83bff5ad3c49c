#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <string_view>

namespace mivo {

/// Plays named sound clips (every request to play a sound ends here) and keeps the sound
/// switch: clips play at full volume while sound is on and silently while it is off. The
/// switch is kept in the store under "_SoundValue".
class SoundMgr : public MessagerBase, public IMgr {
public:
    /// Store key of the sound switch.
    static constexpr std::string_view SoundKey_ = "_SoundValue";

    SoundMgr() = default;

    /// Reads the switch (on by default) and binds PlayClipSound, SwitchSoundStatus and
    /// GetSoundStatus.
    void InitMgr() override;
    /// Unbinds the messages.
    void ResetMgr() override;

    /// 1 while sound is on, 0 while it is off.
    int SoundValue_() const { return sound_value; }
    /// Sets the switch and stores it.
    void SetSoundValue_(int value);

    IMsgRst* OnPlaySound(IMsg* msg);
    IMsgRst* OnSwitchSoundStatus(IMsg* msg);
    IMsgRst* OnSoundStatus(IMsg* msg);

private:
    int sound_value = 1;
};

} // namespace mivo
