#pragma once

namespace tw {
class BuildList;
}

// How the build's scene list (content/build.json) divides: the first scenes are not levels (index 0 the
// core scene, 1 the capture scene, 2 the tutorial), and level n lives at build index n + 3.
class BuildSceneCounter {
public:
    static constexpr int FirstFewBuildScenesToExclude = 3;
    static constexpr int TutorialSceneIndex = 2;

    // Levels in the running game's build list; 0 before the scene loader exists.
    static int GetLevelCount();
    static int GetLevelCount(const tw::BuildList& builds);
    static int SceneIndexOfLevel(int level) { return level + FirstFewBuildScenesToExclude; }
};
