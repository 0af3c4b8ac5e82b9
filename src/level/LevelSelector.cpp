/*
 * Turns carousel and camera events into LoadLevel calls. A change of nearest level passes the
 * event's own number, while unfocusing and the end of a shift read the carousel's target groove.
 * Activate and Deactivate must stay paired, handler for handler.
 */
#include "level/LevelSelector.h"

#include "core/StateController.h"
#include "level/LevelLoader.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"

void LevelSelector::Activate() {
    // Only logged: the subscriptions still follow, and each handler tests the loader itself before
    // using it.
    if (!LevelLoader) tw::Log::Error("<color=red>Assign LevelLoader</color>");
    if (Scroller) {
        Scroller->NearestLevelHasChanged.Subscribe(this, &LevelSelector::LoadLevelAndCo);
        Scroller->UnfocusEvent.Subscribe(this, &LevelSelector::LoadTargetLevelAndCo);
    } else {
        tw::Log::Error("<color=red>Assign Scroller</color>");
    }
    // Without FocusOnLevel nothing here drops the neighbours on entering a level.
    if (FocusOnLevel) FocusOnLevel->DoneShifting.Subscribe(this, &LevelSelector::CheckShifted);
}

void LevelSelector::Deactivate() {
    if (Scroller) {
        Scroller->NearestLevelHasChanged.Unsubscribe(this, &LevelSelector::LoadLevelAndCo);
        Scroller->UnfocusEvent.Unsubscribe(this, &LevelSelector::LoadTargetLevelAndCo);
    }
    if (FocusOnLevel) FocusOnLevel->DoneShifting.Unsubscribe(this, &LevelSelector::CheckShifted);
}

void LevelSelector::LoadTargetLevelOnly() {
    // The groove number serves as the level number. With target 4, passing false makes the loader
    // unload levels 3 and 5 as well.
    if (LevelLoader && Scroller) LevelLoader->LoadLevel(Scroller->TargetGroove(), false);
}

void LevelSelector::LoadTargetLevelAndCo() {
    if (LevelLoader && Scroller) LevelLoader->LoadLevel(Scroller->TargetGroove(), true);
}

void LevelSelector::LoadLevelAndCo(int level) {
    if (LevelLoader) LevelLoader->LoadLevel(level, true);
}

// Without a StateController the test fails and the neighbours stay loaded.
void LevelSelector::CheckShifted() {
    // The glide out raises DoneShifting too; only the glide into a level drops the neighbours.
    if (StateController && StateController->CurrentState == StateController->InGameState)
        LoadTargetLevelOnly();
}

void LevelSelector::Reflect(tw::TypeBuilder<LevelSelector>& type) {
    type.Base<LiveCoreObject>()
        .Field("StateController", &LevelSelector::StateController)
        .Field("FocusOnLevel", &LevelSelector::FocusOnLevel)
        .Field("Scroller", &LevelSelector::Scroller)
        .Required()
        .Field("LevelLoader", &LevelSelector::LevelLoader)
        .Required();
}

TW_REGISTER_COMPONENT(LevelSelector)
