/*
 * Owns the root nodes of one tree and moves them in and out by unique_ptr. Re-parenting a node
 * uses the release and adopt calls to pass ownership between the root list and a parent's
 * children.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/os/Assert.h"
#include "platform/scene/World.h"

namespace tw {

Scene::~Scene() {
    // Cleared here, while the scene's other members still exist, because nodes hold a pointer back
    // to it.
    roots_.clear();
}

Node* Scene::CreateRoot(std::string name) {
    Node* raw = AdoptRoot(std::make_unique<Node>(std::move(name)));
    if (world_) world_->Register(*raw);
    return raw;
}

Node* Scene::AdoptRoot(std::unique_ptr<Node> node, size_t index) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    raw->SetSceneRecursive(this);
    // An index past the end appends; index 1 among three roots puts the node before the old second
    // one.
    if (index >= roots_.size())
        roots_.push_back(std::move(node));
    else
        roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
    return raw;
}

std::unique_ptr<Node> Scene::ReleaseRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == node; });
    TW_ASSERT(it != roots_.end());
    std::unique_ptr<Node> out = std::move(*it);
    roots_.erase(it);
    return out;
}

Node* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->Name == name) return r.get();
    return nullptr;
}

size_t Scene::NodeCount() const {
    size_t n = 0;
    // A lambda cannot name itself, so it is passed to itself as an argument to recurse.
    auto count = [&](auto& self, const Node& node) -> void {
        ++n;
        for (size_t i = 0; i < node.ChildCount(); ++i)
            self(self, *node.Child(i));
    };
    for (const auto& r : roots_)
        count(count, *r);
    return n;
}

// Matches the address of the reference, not its id. If A and then B were recorded for it, the
// backward search returns B.
const Object* Scene::BoundOnAttach(const RefBase& ref) const {
    // Attaching binds in order, so the last binding of a reference is the one it keeps.
    for (auto it = deferredBinds_.rbegin(); it != deferredBinds_.rend(); ++it)
        if (it->ref == &ref) return it->target;
    return nullptr;
}

}  // namespace tw
