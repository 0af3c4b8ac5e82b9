/*
 * Mutes the ball's roll sound on Ground and unmutes it on Unground, doing nothing when no
 * BallSounds is set.
 */
#include "audio/SilentRollZone.h"

#include "audio/BallSounds.h"

void SilentRollZone::Ground() {
    if (::BallSounds* sounds = BallSounds.Get()) sounds->MuteRoll(true);
}

void SilentRollZone::Unground() {
    if (::BallSounds* sounds = BallSounds.Get()) sounds->MuteRoll(false);
}

void SilentRollZone::Reflect(tw::TypeBuilder<SilentRollZone>& type) {
    type.Base<SoundSensor>();
}

TW_REGISTER_COMPONENT(SilentRollZone)
