#include "level/BuildSceneCounter.h"

#include <algorithm>

#include "platform/content/BuildList.h"
#include "platform/content/SceneLoading.h"

int BuildSceneCounter::GetLevelCount() {
    const tw::SceneLoading* loading = tw::SceneLoading::Current();
    return loading ? GetLevelCount(loading->Builds()) : 0;
}

int BuildSceneCounter::GetLevelCount(const tw::BuildList& builds) {
    // A build list shorter than its fixed head has no levels rather than a negative count.
    return std::max(0, builds.Count() - FirstFewBuildScenesToExclude);
}
