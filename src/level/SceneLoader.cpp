/*
 * Tracks scenes in three lists so that load and unload requests may arrive while a background load
 * is running. LoadScene records the wish and starts a coroutine; UnloadScene on a scene still
 * loading only withdraws the wish. When the load ends, the coroutine compares its result with the
 * wish and settles the lists.
 */
#include "level/SceneLoader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"

namespace {
bool Has(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
void Remove(std::vector<int>& list, int value) {
    std::erase(list, value);
}
}  // namespace

bool SceneLoader::IsSceneLoaded(int sceneIndex) const {
    return Has(_loadedScenes, sceneIndex);
}

bool SceneLoader::IsSceneLoading(int sceneIndex) const {
    return Has(_loadingScenes, sceneIndex);
}

void SceneLoader::LoadScene(int sceneIndex) {
    if (IsSceneLoaded(sceneIndex)) return;
    // A repeated request starts no second coroutine; it only restores a wish that UnloadScene
    // withdrew. Load 3, unload 3, load 3 within one load leaves 3 wanted once and loaded once.
    if (IsSceneLoading(sceneIndex)) {
        if (!Has(_wantedScenes, sceneIndex)) _wantedScenes.push_back(sceneIndex);
        return;
    }
    tw::SceneLoading* loading = tw::SceneLoading::Current();
    // Tested before any list is written, so an unknown index leaves no entry behind.
    if (!loading || !loading->Builds().Contains(sceneIndex)) {
        tw::Log::Error("Oops - No scene number " + std::to_string(sceneIndex));
        return;
    }
    _wantedScenes.push_back(sceneIndex);
    // Listed before the coroutine starts, because the coroutine takes the entry out again when the
    // load ends.
    _loadingScenes.push_back(sceneIndex);
    StartCoroutine(LoadInBackground(sceneIndex));
}

tw::Routine SceneLoader::LoadInBackground(int sceneIndex) {
    tw::SceneLoading* loading = tw::SceneLoading::Current();
    const std::shared_ptr<tw::SceneLoadOperation> operation = loading->LoadSceneAsync(sceneIndex);
    // The operation lives in the coroutine's own frame, so the captured reference stays valid
    // across the wait.
    co_await tw::Until{[&operation] { return operation->IsDone(); }};
    Remove(_loadingScenes, sceneIndex);
    if (!operation->Succeeded()) {
        // The engine has logged why; forgetting the wish lets a later request try again.
        Remove(_wantedScenes, sceneIndex);
    } else if (Has(_wantedScenes, sceneIndex)) {
        _loadedScenes.push_back(sceneIndex);
    } else {
        loading->UnloadSceneAsync(sceneIndex);
    }
}

void SceneLoader::UnloadScene(int sceneIndex) {
    if (IsSceneLoaded(sceneIndex)) {
        Remove(_wantedScenes, sceneIndex);
        // Dropped from the lists right away, without waiting for the background unload, so a
        // LoadScene straight afterwards starts a new load.
        Remove(_loadedScenes, sceneIndex);
        if (tw::SceneLoading* loading = tw::SceneLoading::Current()) loading->UnloadSceneAsync(sceneIndex);
    } else if (IsSceneLoading(sceneIndex)) {
        // The load runs to its end and is undone there.
        Remove(_wantedScenes, sceneIndex);
    }
}

void SceneLoader::Reflect(tw::TypeBuilder<SceneLoader>& type) {
    type.Base<LiveCoreObject>()
        .Method("LoadScene", &SceneLoader::LoadScene)
        .Method("UnloadScene", &SceneLoader::UnloadScene);
}

TW_REGISTER_COMPONENT(SceneLoader)
