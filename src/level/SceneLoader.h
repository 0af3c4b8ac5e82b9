#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/time/Routine.h"

// Loads and unloads scenes by build index, additively and in the background, and keeps the books so that
// a scene nobody wants any more by the time its load finishes is unloaded at once.
// Invariant: a loaded scene is in _loadedScenes and _wantedScenes; a loading one is in _loadingScenes,
// and in _wantedScenes unless it was unwanted meanwhile.
class SceneLoader : public LiveCoreObject {
public:
    std::vector<int> _wantedScenes;
    std::vector<int> _loadingScenes;
    std::vector<int> _loadedScenes;

    void LoadScene(int sceneIndex);
    void UnloadScene(int sceneIndex);
    bool IsSceneLoaded(int sceneIndex) const;
    bool IsSceneLoading(int sceneIndex) const;

    static void Reflect(tw::TypeBuilder<SceneLoader>& type);

private:
    tw::Routine LoadInBackground(int sceneIndex);
};
