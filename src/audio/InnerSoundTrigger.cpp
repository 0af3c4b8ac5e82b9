/*
 * Sets a global audio parameter when the trigger is entered. Prepare looks up its id, so it must
 * run before Entered, which sends 1 or 0 depending on Entry.
 */
#include "audio/InnerSoundTrigger.h"

#include "audio/LevelSounds.h"

void InnerSoundTrigger::Prepare() {
    TriggerReactor::Prepare();
    _insideId = LevelSounds::Find("BallInsideLevel");
}

void InnerSoundTrigger::Entered() {
    TriggerReactor::Entered();
    LevelSounds::SetGlobal(_insideId, Entry ? 1.0f : 0.0f);
}

void InnerSoundTrigger::Reflect(tw::TypeBuilder<InnerSoundTrigger>& type) {
    type.Base<TriggerReactor>().Field("Entry", &InnerSoundTrigger::Entry);
}

TW_REGISTER_COMPONENT(InnerSoundTrigger)
