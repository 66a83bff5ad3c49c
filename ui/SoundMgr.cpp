/*
 * Connects the sound messages to playback and to a stored switch value. InitMgr restores the value
 * before it binds the handlers, so the first request already sees the stored setting. Changes go
 * through SetSoundValue_, which writes the member and the store together.
 */
#include "ui/SoundMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Audio.h"
#include "ui/SoundManager.h"

namespace mivo {

void SoundMgr::InitMgr() {
    // The setter writes the value back, so a first start also stores the default 1.
    SetSoundValue_(PlayerPrefsMgr::GetInt(SoundKey_, 1));
    Bind(MsgID::PlayClipSound, [this](IMsg* m) { return OnPlaySound(m); });
    Bind(MsgID::SwitchSoundStatus, [this](IMsg* m) { return OnSwitchSoundStatus(m); });
    Bind(MsgID::GetSoundStatus, [this](IMsg* m) { return OnSoundStatus(m); });
}

void SoundMgr::ResetMgr() {
    UnbindAll();
}

void SoundMgr::SetSoundValue_(int value) {
    sound_value = value;
    PlayerPrefsMgr::SetInt(SoundKey_, value);
}

IMsgRst* SoundMgr::OnPlaySound(IMsg* msg) {
    // A message of another type, or a name without a clip, plays nothing; the answer is 1 all the
    // same.
    if (const auto* m = dynamic_cast<const MsgString*>(msg))
        if (auto clip = SoundManager::GetSingleData(m->Value_))
            eng::Audio::PlayOneShot(*clip, static_cast<float>(sound_value));
    return MsgRstInt::Get(1);
}

IMsgRst* SoundMgr::OnSwitchSoundStatus(IMsg* msg) {
    if (const auto* m = dynamic_cast<const MsgInt*>(msg))
        SetSoundValue_(m->Value_);
    return MsgRstInt::Get(1);
}

IMsgRst* SoundMgr::OnSoundStatus(IMsg* /*msg*/) {
    return MsgRstInt::Get(sound_value);
}

} // namespace mivo
