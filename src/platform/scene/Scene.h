#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace tw {

class World;

// A scene: the root nodes of one loaded file (or of code), with its build index. A scene is "detached"
// while it is being built (on a loader thread, say): its objects have no ids and get no messages. Attaching
// it to a world registers every object, binds the references recorded while building, and wakes it.
class Scene {
public:
    Scene(std::string name, int buildIndex) : Name(std::move(name)), BuildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string Name;
    int BuildIndex;
    // Where the scene came from, for messages ("content/scenes/core.json").
    std::string SourcePath;

    World* GetWorld() const { return world_; }
    bool IsAttached() const { return world_ != nullptr; }
    // False while the scene wakes gradually (World::AttachSceneGradually): engine systems leave its
    // parts alone until then.
    bool IsAwake() const { return !waking_; }

    Node* CreateRoot(std::string name);
    size_t RootCount() const { return roots_.size(); }
    Node* Root(size_t i) const { return roots_[i].get(); }
    Node* FindRoot(std::string_view name) const;
    // Depth-first over every root, in root order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& r : roots_)
            r->GetComponentsInChildren(out, includeInactive);
    }
    // The first of GetComponentsInChildren, found without walking the rest.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t NodeCount() const;

    // A reference to point at its target once the target is registered.
    struct DeferredBind {
        RefBase* ref;
        const Object* target;
    };
    // While building a detached scene: `ref` is pointed at `target` when the scene is attached.
    void DeferBind(RefBase* ref, const Object* target) { deferredBinds_.push_back({ref, target}); }
    // What `ref` will point at once the scene is attached (its last binding; null when it has none).
    const Object* BoundOnAttach(const RefBase& ref) const;

private:
    friend class Node;
    friend class World;
    Node* AdoptRoot(std::unique_ptr<Node> node, size_t index = SIZE_MAX);
    std::unique_ptr<Node> ReleaseRoot(Node* node);

    World* world_ = nullptr;
    bool waking_ = false;  // World::AttachSceneGradually's, until its last component is awake
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<DeferredBind> deferredBinds_;
};

}  // namespace tw
