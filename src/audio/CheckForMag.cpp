/*
 * Answers the sensor's Ground call with the magnet click, using the level's SoundPrompter found in
 * Prepare, or a direct one-shot when that reference yields nothing.
 */
#include "audio/CheckForMag.h"

#include "audio/AudioPaths.h"
#include "audio/LevelSounds.h"
#include "audio/SoundPrompter.h"
#include "level/SceneCore.h"

void CheckForMag::Prepare() {
    SoundSensor::Prepare();
    if (const ::SceneCore* hub = SceneCore.Get()) _sounds = hub->SoundPrompter;
}

void CheckForMag::Ground() {
    if (SoundPrompter* sounds = _sounds.Get())
        sounds->PlaySound(AudioPaths::BallMagGrab);
    else  // played without the core scene
        LevelSounds::PlayOneShot(AudioPaths::BallMagGrab);
}

void CheckForMag::Reflect(tw::TypeBuilder<CheckForMag>& type) {
    type.Base<SoundSensor>();
}

TW_REGISTER_COMPONENT(CheckForMag)
