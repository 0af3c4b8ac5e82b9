/*
 * Replaces the goal's aftermath: reports the tutorial as completed, complains about a missing
 * reporter only outside solo play, and then deactivates the level in either case.
 */
#include "results/TutorialVictoryZone.h"

#include "level/SceneCore.h"
#include "platform/os/Log.h"
#include "results/VictoryReporter.h"

void TutorialVictoryZone::Aftermath() {
    if (_reporter)
        _reporter->TutorialCompleted();
    else if (!Solo())
        tw::Log::Error("<color=red>No reporter?</color>");
    if (SceneCore) SceneCore->DeactivateLevel();
}

void TutorialVictoryZone::Reflect(tw::TypeBuilder<TutorialVictoryZone>& type) {
    type.Base<VictoryZone>();
}

TW_REGISTER_COMPONENT(TutorialVictoryZone)
