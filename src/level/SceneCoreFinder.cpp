/*
 * Turns the carousel's target, or the tutorial flag, into the level hub to drive. Init must size
 * the slots before a hub registers, because SetSceneCore refuses a number outside them. Activation
 * and deactivation both find their hub through ActiveSceneCore, so they act on whatever is
 * targeted at the moment of the call.
 */
#include "level/SceneCoreFinder.h"

#include "level/LevelLoader.h"
#include "level/SceneCore.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"

void SceneCoreFinder::Init() {
    const ::LevelLoader* loader = LevelLoader.Get();
    if (!loader) tw::Log::Error("<color=red>Assign LevelLoader</color>");
    if (!Scroller) tw::Log::Error("<color=red>Assign Scroller</color>");
    // Without a loader the table is empty, so every registration is refused.
    PresentSceneCores.assign(loader ? loader->SceneIndices.size() : 0, nullptr);
}

void SceneCoreFinder::Finish() {
    _expectingReplay = false;
}

SceneCore* SceneCoreFinder::ActiveSceneCore() const {
    // The flag outranks the carousel: if the tutorial is not loaded the result is null, not the
    // carousel's level.
    if (_expectingReplay) return TutorialSceneCore.Get();
    const ::Scroller* scroller = Scroller.Get();
    if (!scroller) return nullptr;
    const int level = scroller->TargetGroove();
    // With 5 slots, targets 0 to 4 pass; -1 or 5 gives null, the same answer as an empty slot.
    if (level < 0 || static_cast<size_t>(level) >= PresentSceneCores.size()) return nullptr;
    return PresentSceneCores[static_cast<size_t>(level)].Get();
}

void SceneCoreFinder::ActivateTargetedScene(bool tutorial) {
    // Stored before the lookup, which reads it, and kept afterwards so that a later deactivation
    // finds the same hub.
    _expectingReplay = tutorial;
    SceneCore* core = ActiveSceneCore();
    if (!core) return;
    // Preparing comes first because it hands the objects the references their Activate may use. A
    // hub prepared earlier returns at once, yet PreparedAScene is still raised.
    core->PrepareLevel();
    PreparedAScene.Raise();
    core->ActivateLevel();
    ActivatedAScene.Raise();
    // The carousel's target is stored even for the tutorial, so the carousel reopens where it stood.
    if (Scroller) BrassOwl::SaveLoad::SaveLoadManager::SetMostRecentLevel(Scroller->TargetGroove());
}

// The argument is ignored: the flag must still hold the value used for the activation.
void SceneCoreFinder::DeactivateTargetedScene(bool) {
    SceneCore* core = ActiveSceneCore();
    if (!core) return;
    core->DeactivateLevel();
    DeactivatedAScene.Raise();
}

void SceneCoreFinder::SetSceneCore(int level, SceneCore* core) {
    if (level < 0 || static_cast<size_t>(level) >= PresentSceneCores.size()) {
        tw::Log::Error(tw::Format("SceneCoreFinder: no slot for level {0} ({1} levels)", level,
                                  PresentSceneCores.size()));
        return;
    }
    PresentSceneCores[static_cast<size_t>(level)] = core;
    // Raised for a clear as well, so a listener can find the slot empty.
    SceneCoreSet.Raise();
}

void SceneCoreFinder::Reflect(tw::TypeBuilder<SceneCoreFinder>& type) {
    type.Base<LiveCoreObject>()
        .Field("FocusOnLevel", &SceneCoreFinder::FocusOnLevel)
        .Field("Scroller", &SceneCoreFinder::Scroller)
        .Required()
        .Field("LevelLoader", &SceneCoreFinder::LevelLoader)
        .Required()
        .Method("ExpectReplay", &SceneCoreFinder::ExpectReplay)
        .Method("ActivateTargetedScene", &SceneCoreFinder::ActivateTargetedScene)
        .Method("DeactivateTargetedScene", &SceneCoreFinder::DeactivateTargetedScene);
}

TW_REGISTER_COMPONENT(SceneCoreFinder)
