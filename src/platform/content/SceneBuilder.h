#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentProblem.h"
#include "platform/reflect/TypeRegistry.h"

#include "platform/scene/Scene.h"

namespace tw {

class Component;
class ContentPaths;

// The outcome of building one scene file.
struct SceneBuild {
    std::unique_ptr<Scene> scene;  // detached; null on failure or cancellation
    std::string error;             // on failure: the one line to log
    bool cancelled = false;
};

// The outcome of checking one scene file: every problem instead of the first, and what could be built.
struct SceneCheck {
    struct Origin {
        std::string file;     // content path of the file the component is written in
        std::string pointer;  // its JSON pointer there
    };
    std::unique_ptr<Scene> scene;  // detached, without the parts that had problems; null if nothing built
    std::vector<ContentProblem> problems;
    std::vector<std::string> files;  // the scene file and every prefab file read for it
    std::unordered_map<const Component*, Origin> origins;
};

// Reads a scene file with its prefabs and builds the scene detached: nodes, components, their fields,
// and the references to bind when the scene is attached (World::AttachScene). It touches neither a world
// nor the object registry, so it runs on any thread. It stops at the first error, which names file, line,
// column and field. The limits keep any file, however made, from exhausting memory or the stack.
class SceneBuilder {
public:
    static constexpr size_t MaxObjects = 500000;  // nodes and components, prefab instances included
    // A level is about a metre across; far beyond that single-precision physics falls apart. A scale of 0
    // or below makes colliders that Bullet cannot handle.
    static constexpr FieldLimits PositionLimits{-10000.0, 10000.0, false};
    static constexpr FieldLimits ScaleLimits{0.0, 10000.0, true};
    static constexpr int MaxNodeDepth = 512;
    static constexpr int MaxPrefabDepth = 16;

    // `scenePath` is a content path; `cancel`, when set during the build, stops it early.
    static SceneBuild Build(const ContentPaths& paths, std::string_view scenePath, int buildIndex,
                            const std::atomic<bool>* cancel = nullptr);

    // Returns an error message for a text value written in a field (for checks the loader cannot know,
    // such as audio event paths), or an empty string when the text is fine.
    using TextCheck = std::function<std::string(std::string_view text)>;

    // Reads like Build, but goes on past bad parts (skipping them) to collect every problem: for tools.
    static SceneCheck Check(const ContentPaths& paths, std::string_view scenePath, int buildIndex,
                            const TextCheck& checkText = {});
};

}  // namespace tw
