/*
 * Sets the global music parameter to the number of the level this object belongs to, so level 4
 * sends 4.0. Without an audio system it does nothing.
 */
#include "audio/InSceneMusicSetter.h"

#include "audio/AudioPaths.h"
#include "level/SceneCore.h"
#include "platform/audio/AudioSystem.h"

void InSceneMusicSetter::Prepare() {
    tw::AudioSystem* audio = tw::AudioSystem::Current();
    if (!audio) return;
    _musicTrackID = audio->FindParameter(AudioPaths::MusicLevelSelect);
    // Without a SceneCore the level counts as 0.
    const int level = SceneCore ? SceneCore->ThisLevelNumber : 0;
    audio->SetGlobalParameter(_musicTrackID, static_cast<float>(level));
}

void InSceneMusicSetter::Reflect(tw::TypeBuilder<InSceneMusicSetter>& type) {
    type.Base<SceneObject>();
}

TW_REGISTER_COMPONENT(InSceneMusicSetter)
