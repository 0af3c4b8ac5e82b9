#pragma once
#include <vector>

#include "core/CoreObject.h"
#include "platform/event/Event.h"
#include "platform/time/Routine.h"

class SceneLoader;

// Maps level numbers to the build indices of their scenes (level n lives in build scene n + 3), decides
// which level scenes stay loaded around a target level and tells when every requested scene is in.
class LevelLoader : public CoreObject {
public:
    tw::Ref<::SceneLoader> SceneLoader;  // authored

    // Build index of each level's scene, by level number; the level hubs look their own index up here.
    std::vector<int> SceneIndices;

    // Kept as a name of its own for the callers that knew it here.
    static constexpr int FirstFewBuildScenesToExclude = 3;

    // Levels kept loaded on each side of the target: 2 on tablets, 1 otherwise (set at Activate).
    int _neighbourCount = 2;
    std::vector<int> _checkList;  // the build indices of the latest request
    bool IsProcessingLoadRequest = false;

    tw::Event<int> Loadedlevel;       // the target level of a request has been requested (not yet loaded)
    tw::Event<> AllRequestsComplete;  // every scene of the latest request is loaded

    // Builds SceneIndices = [3, 4, ...], one per level of the build.
    void PreInit() override;
    void Activate() override;

    // Requests the level (and its neighbours, when asked) and unloads every other level scene. A level
    // outside the list requests nothing and completes at once.
    void LoadLevel(int level, bool includeNeighbours);
    void RequestScene(int scene);
    void UnloadAllLevels();
    bool AllRequestsCompleted() const;
    void LoadTutorial();
    void UnloadTutorial();

    static void Reflect(tw::TypeBuilder<LevelLoader>& type);

private:
    void WaitForAllRequests();
    tw::Routine WaitingForAllRequests();
};
