#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Scene.h"

namespace tw {

class ContentPaths;

// The outcome of building one scene file.
struct SceneBuild {
    std::unique_ptr<Scene> scene;  // detached; null on failure or cancellation
    std::string error;             // on failure: the one line to log
    bool cancelled = false;
};

// Reads a scene file with its prefabs and builds the scene detached: nodes, components, their fields,
// and the references to bind when the scene is attached (World::AttachScene). It touches neither a world
// nor the object registry, so it runs on any thread. It stops at the first error, which names file, line,
// column and field. The limits keep any file, however made, from exhausting memory or the stack.
class SceneBuilder {
public:
    static constexpr size_t MaxObjects = 500000;  // nodes and components, prefab instances included
    static constexpr int MaxNodeDepth = 512;
    static constexpr int MaxPrefabDepth = 16;

    // `scenePath` is a content path; `cancel`, when set during the build, stops it early.
    static SceneBuild Build(const ContentPaths& paths, std::string_view scenePath, int buildIndex,
                            const std::atomic<bool>* cancel = nullptr);
};

}  // namespace tw
