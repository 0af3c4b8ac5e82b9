/*
 * Turns a target level into scene load and unload calls, then polls once a frame until the
 * requested scenes are in. LoadLevel and LoadTutorial both refill the shared check list and start
 * a wait, which ends by raising AllRequestsComplete.
 */
#include "level/LevelLoader.h"

#include "core/GameCore.h"
#include "level/BuildSceneCounter.h"
#include "level/SceneLoader.h"
#include "platform/os/Log.h"

void LevelLoader::PreInit() {
    // Without a build list (tools, tests) a list given in code stands.
    const int count = BuildSceneCounter::GetLevelCount();
    if (count == 0) return;
    SceneIndices.clear();
    for (int i = 0; i < count; ++i)
        SceneIndices.push_back(BuildSceneCounter::SceneIndexOfLevel(i));
}

void LevelLoader::Activate() {
    _neighbourCount = GameCore && GameCore->Device == GameCore::TypeOfDevice::Ipad ? 2 : 1;
}

void LevelLoader::LoadLevel(int level, bool includeNeighbours) {
    // Scenes of an earlier request no longer count, even for waits still running.
    _checkList.clear();
    const int count = static_cast<int>(SceneIndices.size());
    if (level >= 0 && level < count) {
        for (int i = 0; i < count; ++i) {
            const int scene = SceneIndices[static_cast<size_t>(i)];
            if (i == level) {
                RequestScene(scene);
                Loadedlevel.Raise(level);
            } else if (includeNeighbours && i >= level - _neighbourCount && i <= level + _neighbourCount) {
                // With level 4 and a neighbour count of 1, levels 3 and 5 match here, so scenes 6,
                // 7 and 8 end up on the check list. At either end of the list the missing
                // neighbour is simply never reached by the loop.
                RequestScene(scene);
            } else if (SceneLoader) {
                SceneLoader->UnloadScene(scene);
            }
        }
    }
    WaitForAllRequests();
}

void LevelLoader::RequestScene(int scene) {
    if (SceneLoader)
        SceneLoader->LoadScene(scene);
    else
        tw::Log::Error("<color=red>Assign SceneLoader</color>");
    // Listed even without a loader, so the request stays incomplete instead of being reported as
    // loaded.
    _checkList.push_back(scene);
}

// An empty list counts as complete.
bool LevelLoader::AllRequestsCompleted() const {
    for (int scene : _checkList)
        if (!SceneLoader || !SceneLoader->IsSceneLoaded(scene)) return false;
    return true;
}

void LevelLoader::UnloadAllLevels() {
    if (!SceneLoader) return;
    for (int scene : SceneIndices)
        SceneLoader->UnloadScene(scene);
}

void LevelLoader::LoadTutorial() {
    tw::Log::Info("Level loader: Loading tutorial");
    _checkList.clear();
    RequestScene(BuildSceneCounter::TutorialSceneIndex);
    WaitForAllRequests();
}

void LevelLoader::UnloadTutorial() {
    if (SceneLoader) SceneLoader->UnloadScene(BuildSceneCounter::TutorialSceneIndex);
}

void LevelLoader::WaitForAllRequests() {
    // Set before the wait starts: if the wait finished inside StartCoroutine, setting it
    // afterwards would leave it on.
    IsProcessingLoadRequest = true;
    StartCoroutine(WaitingForAllRequests());
}

tw::Routine LevelLoader::WaitingForAllRequests() {
    // Overlapping waits all watch the latest check list; each reports once it is complete.
    while (!AllRequestsCompleted())
        co_await tw::NextFrame{};
    // Cleared before the event, so a listener that requests another level keeps the flag its own
    // request sets.
    IsProcessingLoadRequest = false;
    AllRequestsComplete.Raise();
}

void LevelLoader::Reflect(tw::TypeBuilder<LevelLoader>& type) {
    type.Base<CoreObject>()
        .Field("SceneLoader", &LevelLoader::SceneLoader)
        .Required()
        .Method("UnloadAllLevels", &LevelLoader::UnloadAllLevels)
        .Method("LoadTutorial", &LevelLoader::LoadTutorial)
        .Method("UnloadTutorial", &LevelLoader::UnloadTutorial);
}

TW_REGISTER_COMPONENT(LevelLoader)
