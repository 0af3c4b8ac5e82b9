/*
 * Implements the tree of nodes: owning links, cached world transforms, and the activity messages
 * that follow from a change in the tree. Setters change local values and mark the whole subtree
 * dirty; matrices are rebuilt only when read, pulling parents up to date first. Changes of
 * activity or parent compare effective states and go through PropagateActivity, which hands waking
 * to the world and disables live components itself. Handlers run in the middle of these calls and
 * may change the tree, so components are looked up again by id afterwards.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/os/Assert.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace tw {

Node::Node(std::string name) : Name(std::move(name)) {}

Node::~Node() {
    // Children and components go first so that nothing outlives the node it points at.
    children_.clear();
    components_.clear();
}

World* Node::GetWorld() const {
    return scene_ ? scene_->GetWorld() : nullptr;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent the effective state stays false either way, so only the flag is
    // stored. It is set before the messages go out so that handlers calling ActiveInHierarchy see
    // the new state.
    if (parentActive && GetWorld()) PropagateActivity(active);
}

void Node::PropagateActivity(bool nowActive) {
    World* w = GetWorld();
    if (!w) return;
    if (nowActive) {
        w->WakeSubtree(*this);
        return;
    }
    // Copy ids first: OnDisable handlers may restructure the tree.
    std::vector<Component*> comps;
    // Inactive nodes must be included: this subtree already counts as inactive, so the default
    // search would return nothing.
    GetComponentsInChildren(comps, true);
    std::vector<ObjectId> ids;
    ids.reserve(comps.size());
    for (Component* c : comps)
        ids.push_back(c->Id());
    // A component destroyed by an earlier handler resolves to null here, and live_ skips those
    // that never got OnEnable or were already disabled.
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(ObjectRegistry::Lookup(id)); c && c->live_)
            w->SetLive(*c, false);
}

void Node::MarkTransformDirty() {
    // The node's own count: readers compare it with what they saw of this node, and each node is moved by
    // one thread at a time (loader threads move only the nodes they build).
    ++transformVersion_;
    // Set before the watchers and children are visited, so a watcher that reads this node's
    // LocalToWorld gets the new pose. The walk does not stop at nodes already dirty, since their
    // versions and watchers must still record this change.
    worldDirty_ = true;
    // NodeChanged must not call Watch or Unwatch on this node, as that would alter the list being
    // walked.
    for (NodeWatcher* w : watchers_)
        w->NodeChanged(*this);
    for (auto& c : children_)
        c->MarkTransformDirty();
}

void Node::Watch(NodeWatcher* watcher) {
    watchers_.push_back(watcher);
}

void Node::Unwatch(NodeWatcher* watcher) {
    std::erase(watchers_, watcher);
}

void Node::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    for (NodeWatcher* w : watchers_)
        w->NodeChanged(*this);
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void Node::SetLocalRotation(const glm::quat& r) {
    // Normalised so that small errors from repeated multiplication do not build up into scaling.
    localRotation_ = glm::normalize(r);
    MarkTransformDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkTransformDirty();
}

const glm::mat4& Node::LocalToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation. With scale 2 and position (5,0,0),
        // the local point (1,0,0) lands at (7,0,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::vec3 Node::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Node::Rotation() const {
    // Multiplies the local rotations up the chain instead of reading the matrix, so scale never
    // enters the result.
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Node::SetPosition(const glm::vec3& worldPosition) {
    // Needs an invertible parent matrix, so no scale above may be zero. A parent at x 10 with
    // scale 2 turns world x 14 into local x 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Node::SetRotation(const glm::quat& worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation);
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1));
}

glm::vec3 Node::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

size_t Node::SiblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return i;
    } else if (scene_) {
        for (size_t i = 0; i < scene_->RootCount(); ++i)
            if (scene_->Root(i) == this) return i;
    }
    // Zero is also the answer for a node with neither parent nor scene.
    return 0;
}

Node* Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    raw->parent_ = this;
    raw->scene_ = scene_;
    children_.push_back(std::move(child));
    if (World* w = GetWorld()) w->Register(*raw);
    return raw;
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Hanging a node below itself would make it own itself and cut it off from the root.
    TW_ASSERT(parent != this && !(parent && parent->IsDescendantOf(this)));
    // Pose and activity must be read while the old parent chain is still in place.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<Node> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        // Ownership moves to a local first; erasing the entry while it still held the node would
        // destroy this object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        TW_ASSERT(scene_);
        self = scene_->ReleaseRoot(this);
    }
    if (parent) {
        parent_ = parent;
        SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->AdoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        // Position and rotation are kept but the local scale is not adjusted, so the node's world
        // size can change under a scaled parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
    } else {
        MarkTransformDirty();
    }
    const bool nowActive = ActiveInHierarchy();
    // A move between two active parents sends no messages.
    if (wasActive != nowActive) PropagateActivity(nowActive);
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->Name == name) return c.get();
        // A child's whole subtree is searched before its next sibling. With children A and X,
        // where A holds another X, the one inside A is returned.
        if (Node* n = c->FindDescendant(name)) return n;
    }
    return nullptr;
}

// Each path part is matched against direct children only, and the first match is final: if two
// siblings are named "a" and only the second has "b", "a/b" gives null. An empty path returns this
// node.
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : at->children_)
            if (c->Name == head) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    TW_ASSERT(component && !component->node_);
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    if (World* w = GetWorld()) {
        ObjectRegistry::Register(*raw);
        if (ActiveInHierarchy()) {
            const ObjectId id = raw->Id();
            // Set before the call so that SetEnabled used inside Awake does not send a second
            // Awake.
            raw->awoken_ = true;
            raw->Awake();
            // Awake may destroy the component, so the copied id is checked before raw is touched
            // again.
            if (ObjectRegistry::Lookup(id) && raw->enabled_ && !raw->destroyed_ && ActiveInHierarchy())
                w->SetLive(*raw, true);
        }
    }
    return raw;
}

}  // namespace tw
