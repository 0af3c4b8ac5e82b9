#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tw {

class Node;
class Scene;
class World;

// Told when a watched node's world transform (its own move, an ancestor's, a new parent) or its layer may
// have changed, so that what mirrors the node elsewhere updates only what changed instead of polling.
// Called on the thread that changed the node; it should only note the change.
class NodeWatcher {
public:
    virtual void NodeChanged(Node& node) = 0;

protected:
    ~NodeWatcher() = default;
};

// A scene node: name, active flag, physics layer, tag, a transform relative to its parent, children and
// components. The tree owns its nodes (a node owns its children and components). Positions are metres,
// rotations unit quaternions.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    std::string Name;
    std::string Tag = "Untagged";

    // -- Activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Sends OnEnable/OnDisable (and a first Awake) to the components whose effective state changes.
    void SetActive(bool active);

    // -- Physics layer (0..31)
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    // -- Transform
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    // Local-to-world matrix; cached until this node or an ancestor moves.
    const glm::mat4& LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    // Bumped whenever this node's world transform may have changed (cheap change detection).
    uint64_t TransformVersion() const { return transformVersion_; }
    // Watchers are told of changes until unwatched; the node does not own them.
    void Watch(NodeWatcher* watcher);
    void Unwatch(NodeWatcher* watcher);

    // -- Hierarchy
    Node* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return children_[i].get(); }
    size_t SiblingIndex() const;
    Node* CreateChild(std::string name);
    // Moves this node under `parent` (null: to the root of its scene). Keeps the world pose if asked.
    void SetParent(Node* parent, bool keepWorldPose = true);
    // The first descendant (depth-first) or direct path "a/b/c" with that name.
    Node* Find(std::string_view path) const;
    Node* FindDescendant(std::string_view name) const;
    bool IsDescendantOf(const Node* ancestor) const;
    Scene* GetScene() const { return scene_; }
    World* GetWorld() const;

    // -- Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return components_[i].get(); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // Depth-first, this node first, components in order; inactive subtrees skipped unless asked for.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // The first of GetComponentsInChildren, found without walking the rest.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        return FirstBelow<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Component;
    friend class Scene;
    friend class World;

    template <class T>
    void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
        GetComponents(out);
        for (const auto& child : children_)
            if (includeInactive || child->activeSelf_) child->CollectBelow(out, includeInactive);
    }
    template <class T>
    T* FirstBelow(bool includeInactive) const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (includeInactive || child->activeSelf_)
                if (T* t = child->FirstBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    void MarkTransformDirty();
    void SetSceneRecursive(Scene* scene);
    // Sends the messages for a change of effective activity of this subtree.
    void PropagateActivity(bool nowActive);

    bool activeSelf_ = true;
    int layer_ = 0;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<NodeWatcher*> watchers_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t transformVersion_ = 0;
    bool destroyQueued_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace tw
