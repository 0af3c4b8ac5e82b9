#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"

class SceneCore;
class LevelLoader;

// The registry of the loaded level hubs, by level number, and of the tutorial's hub. Level hubs register
// themselves when their scene is created and withdraw when it is destroyed.
class SceneCoreFinder : public LiveCoreObject {
public:
    tw::Ref<::LevelLoader> LevelLoader;  // authored

    // One slot per level; empty while that level is not loaded. Sized at Init.
    std::vector<tw::Ref<SceneCore>> PresentSceneCores;
    tw::Ref<SceneCore> TutorialSceneCore;  // while the tutorial is loaded
    bool _expectingReplay = false;         // true while the tutorial is the targeted level

    tw::Event<> SceneCoreSet;  // whenever a slot is written

    void Init() override;
    void Finish() override;

    // The targeted level's hub: the tutorial's while it is targeted, else the carousel's target level's;
    // null when that level is not loaded.
    virtual SceneCore* ActiveSceneCore() const;
    // Writes a slot (null clears it). A level number without a slot is logged and changes nothing.
    void SetSceneCore(int level, SceneCore* core);
    void ExpectReplay(bool expect) { _expectingReplay = expect; }

    static void Reflect(tw::TypeBuilder<SceneCoreFinder>& type);
};
