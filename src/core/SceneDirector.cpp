/*
 * Moves the game between the tutorial and the main game behind closing eyelids, and switches the
 * targeted level on or off as the camera focuses. Entering issues the load request, changes the
 * state, then waits in a coroutine for the loader before the entry step runs and the eyes open.
 * Leaving closes the eyes first and touches the scenes only once the lids are still. Activate ties
 * this to events of the reporter, scroller and camera focuser, and Deactivate unties the same
 * three.
 */
#include "core/SceneDirector.h"

#include "core/Startup.h"
#include "core/StateController.h"
#include "level/LevelLoader.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "results/VictoryReporter.h"
#include "ui/Blinker.h"

void SceneDirector::Activate() {
    if (VictoryReporter) VictoryReporter->BeatTutorial.Subscribe(this, &SceneDirector::DoneTutorial);
    if (Scroller) Scroller->UnfocusEvent.Subscribe(this, &SceneDirector::CallToDeactivateScene);
    if (CamFocuser) CamFocuser->DoneShifting.Subscribe(this, &SceneDirector::CheckIfFocused);
}

void SceneDirector::Deactivate() {
    if (VictoryReporter) VictoryReporter->BeatTutorial.Unsubscribe(this, &SceneDirector::DoneTutorial);
    if (Scroller) Scroller->UnfocusEvent.Unsubscribe(this, &SceneDirector::CallToDeactivateScene);
    if (CamFocuser) CamFocuser->DoneShifting.Unsubscribe(this, &SceneDirector::CheckIfFocused);
}

void SceneDirector::BootTutorial() {
    if (!LevelLoader) {
        tw::Log::Error("<color=red>Assign LevelLoader</color>");
        return;
    }
    // On a replay the main game's levels may still be loaded, so they go before the tutorial comes
    // in.
    LevelLoader->UnloadAllLevels();
    LevelLoader->LoadTutorial();
    if (StateController) StateController->StartTutorial();
    // Started after the requests: begun earlier, the wait could find the loader still idle and run
    // the step at once.
    StartCoroutine(WaitForLoader(&SceneDirector::EnterTutorial));
}

void SceneDirector::BootMainGame() {
    if (!LevelLoader) {
        tw::Log::Error("<color=red>Assign LevelLoader</color>");
        return;
    }
    // A boot straight into the main game has no tutorial to unload; DoneTutorial sets the flag
    // before it comes here.
    if (_justDidTutorial) LevelLoader->UnloadTutorial();
    LevelLoader->LoadLevel(Startup ? Startup->StartingLevel : 0, true);
    if (StateController) StateController->GoToLevels();
    StartCoroutine(WaitForLoader(&SceneDirector::EnterMainGame));
}

void SceneDirector::EnterTutorial() {
    if (SceneCoreFinder) SceneCoreFinder->ActivateTargetedScene(true);
}

void SceneDirector::DoneTutorial() {
    if (Blinker) Blinker->CloseEyes();
    if (SceneCoreFinder) SceneCoreFinder->ExpectReplay(false);
    _justDidTutorial = true;
    // Deactivation is requested while the tutorial's scene is still there, since BootMainGame
    // unloads it. Both wait for the lids, so the change happens out of sight.
    StartCoroutine(WaitForEyelids([this] {
        CallToDeactivateScene();
        BootMainGame();
    }));
}

void SceneDirector::ReplayTutorial() {
    tw::Log::Info("<color=white><b><i>Scene Director: Replay tutorial</i></b></color>");
    if (StateController) StateController->HideOverlays();
    if (Blinker) Blinker->CloseEyes();
    // BootTutorial starts by unloading levels, hence the wait for the lids here too.
    StartCoroutine(WaitForEyelids([this] { BootTutorial(); }));
}

void SceneDirector::CheckIfFocused() {
    if (!SceneCoreFinder) return;
    // The event does not say which way the camera went, so the scroller's state decides. Without a
    // scroller the level is treated as unfocused.
    if (Scroller && Scroller->Focused)
        SceneCoreFinder->ActivateTargetedScene(false);
    else
        SceneCoreFinder->DeactivateTargetedScene(false);
}

void SceneDirector::CallToDeactivateScene() {
    if (!SceneCoreFinder) return;
    if (SceneCore* core = SceneCoreFinder->ActiveSceneCore()) core->RequestDeactivate();
}

tw::Routine SceneDirector::WaitForLoader(void (SceneDirector::*step)()) {
    // The loader is looked up again each frame; if it is idle or missing, the step runs without a
    // wait.
    while (LevelLoader && LevelLoader->IsProcessingLoadRequest)
        co_await tw::NextFrame{};
    (this->*step)();
    // Comes after the step, so the tutorial's scene has been told to activate before it is seen.
    // EnterMainGame is empty, and there the eyes simply open.
    if (Blinker) Blinker->OpenEyes();
}

// Callers must call CloseEyes first, as MidLerp is all that is watched. `step` is held by value so
// that it lasts through the wait.
tw::Routine SceneDirector::WaitForEyelids(std::function<void()> step) {
    while (Blinker && Blinker->MidLerp)
        co_await tw::NextFrame{};
    step();
}

void SceneDirector::Reflect(tw::TypeBuilder<SceneDirector>& type) {
    type.Base<LiveCoreObject>()
        .Field("SceneCoreFinder", &SceneDirector::SceneCoreFinder)
        .Field("Scroller", &SceneDirector::Scroller)
        .Field("CamFocuser", &SceneDirector::CamFocuser)
        .Field("StateController", &SceneDirector::StateController)
        .Field("VictoryReporter", &SceneDirector::VictoryReporter)
        .Field("LevelLoader", &SceneDirector::LevelLoader)
        .Required()
        .Field("Startup", &SceneDirector::Startup)
        .Field("Blinker", &SceneDirector::Blinker)
        .Method("ReplayTutorial", &SceneDirector::ReplayTutorial);
}

TW_REGISTER_COMPONENT(SceneDirector)
