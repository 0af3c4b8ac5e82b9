#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"

class SceneCore;
class LevelLoader;
class FocusOnLevel;
class Scroller;

// The registry of the loaded level hubs, by level number, and of the tutorial's hub. Level hubs register
// themselves when their scene is created and withdraw when it is destroyed. It knows the targeted level
// (the carousel's target, or the tutorial while a replay is expected) and prepares, activates and
// deactivates it.
class SceneCoreFinder : public LiveCoreObject {
public:
    tw::Ref<::FocusOnLevel> FocusOnLevel;  // authored
    tw::Ref<::Scroller> Scroller;          // authored
    tw::Ref<::LevelLoader> LevelLoader;    // authored

    // One slot per level; empty while that level is not loaded. Sized at Init.
    std::vector<tw::Ref<SceneCore>> PresentSceneCores;
    tw::Ref<SceneCore> TutorialSceneCore;  // while the tutorial is loaded
    bool _expectingReplay = false;         // true while the tutorial is the targeted level

    tw::Event<> SceneCoreSet;       // whenever a slot is written
    tw::Event<> PreparedAScene;     // the targeted level was prepared
    tw::Event<> ActivatedAScene;    // the targeted level was activated
    tw::Event<> DeactivatedAScene;  // the targeted level was deactivated

    void Init() override;
    void Finish() override;

    // Prepares (once) and activates the targeted level; the tutorial when `tutorial`. Nothing happens,
    // and nothing is raised, while the targeted level is not loaded.
    virtual void ActivateTargetedScene(bool tutorial);
    virtual void DeactivateTargetedScene(bool tutorial);
    // The targeted level's hub: the tutorial's while it is targeted, else the carousel's target level's;
    // null when that level is not loaded.
    virtual SceneCore* ActiveSceneCore() const;
    // Writes a slot (null clears it). A level number without a slot is logged and changes nothing.
    void SetSceneCore(int level, SceneCore* core);
    void ExpectReplay(bool expect) { _expectingReplay = expect; }

    // For subclasses that activate levels their own way.
    void CallPreparedEvent() { PreparedAScene.Raise(); }
    void CallActivatedEvent() { ActivatedAScene.Raise(); }
    void CallDeactivatedEvent() { DeactivatedAScene.Raise(); }

    static void Reflect(tw::TypeBuilder<SceneCoreFinder>& type);
};
