#pragma once
#include <functional>

#include "core/LiveCoreObject.h"
#include "platform/time/Routine.h"

class SceneCoreFinder;
class Scroller;
class FocusOnLevel;
class StateController;
class VictoryReporter;
class LevelLoader;
class Startup;
class Blinker;

// Enters and leaves the tutorial and the main game, and activates or deactivates the targeted level when
// the camera's glide passes its activation point.
class SceneDirector : public LiveCoreObject {
public:
    tw::Ref<::SceneCoreFinder> SceneCoreFinder;  // authored
    tw::Ref<::Scroller> Scroller;                // authored
    tw::Ref<FocusOnLevel> CamFocuser;            // authored
    tw::Ref<::StateController> StateController;  // authored
    tw::Ref<::VictoryReporter> VictoryReporter;  // authored
    tw::Ref<::LevelLoader> LevelLoader;          // authored
    tw::Ref<::Startup> Startup;                  // authored: the starting level
    tw::Ref<::Blinker> Blinker;                  // authored: the eyelids; without them nothing waits

    bool _justDidTutorial = false;  // never cleared

    void Activate() override;
    void Deactivate() override;

    void BootTutorial();
    void BootMainGame();
    void EnterTutorial();
    void EnterMainGame() {}
    void DoneTutorial();
    void ReplayTutorial();
    void CheckIfFocused();
    void CallToDeactivateScene();

    static void Reflect(tw::TypeBuilder<SceneDirector>& type);

private:
    tw::Routine WaitForLoader(void (SceneDirector::*step)());
    tw::Routine WaitForEyelids(std::function<void()> step);
};
