#include "level/SceneCoreFinder.h"

#include "level/LevelLoader.h"
#include "level/SceneCore.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"

void SceneCoreFinder::Init() {
    const ::LevelLoader* loader = LevelLoader.Get();
    if (!loader) tw::Log::Error("<color=red>Assign LevelLoader</color>");
    PresentSceneCores.assign(loader ? loader->SceneIndices.size() : 0, nullptr);
}

void SceneCoreFinder::Finish() {
    _expectingReplay = false;
}

SceneCore* SceneCoreFinder::ActiveSceneCore() const {
    if (_expectingReplay) return TutorialSceneCore.Get();
    // The carousel's target level (Scroller.TargetGroove) picks the slot here once the carousel exists;
    // without a carousel no level is targeted.
    return nullptr;
}

void SceneCoreFinder::SetSceneCore(int level, SceneCore* core) {
    if (level < 0 || static_cast<size_t>(level) >= PresentSceneCores.size()) {
        tw::Log::Error(tw::Format("SceneCoreFinder: no slot for level {0} ({1} levels)", level,
                                  PresentSceneCores.size()));
        return;
    }
    PresentSceneCores[static_cast<size_t>(level)] = core;
    SceneCoreSet.Raise();
}

void SceneCoreFinder::Reflect(tw::TypeBuilder<SceneCoreFinder>& type) {
    type.Base<LiveCoreObject>()
        .Field("LevelLoader", &SceneCoreFinder::LevelLoader)
        .Method("ExpectReplay", &SceneCoreFinder::ExpectReplay);
}

TW_REGISTER_COMPONENT(SceneCoreFinder)
