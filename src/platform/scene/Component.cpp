/*
 * Routes a component's requests to the world found through its node, and does nothing when there
 * is none. Enabling sends a delayed first Awake before the world is told to make the component
 * live.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace tw {

Component::~Component() = default;

Scene* Component::GetScene() const {
    return node_ ? node_->GetScene() : nullptr;
}

World* Component::GetWorld() const {
    return node_ ? node_->GetWorld() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* w = GetWorld();
    if (!w || destroyed_ || !node_->ActiveInHierarchy()) return;
    if (enabled && !awoken_) {
        awoken_ = true;
        Awake();
    }
    // Awake may have changed enabled_ or destroyed_, so both are read again instead of trusting
    // the argument.
    w->SetLive(*this, enabled_ && !destroyed_);
}

CoroutineHandle Component::StartCoroutine(Routine routine) {
    World* w = GetWorld();
    if (!w || destroyed_) return {};
    return w->Coroutines().Start(std::move(routine), Id());
}

void Component::StopCoroutine(CoroutineHandle handle) {
    if (World* w = GetWorld()) w->Coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (World* w = GetWorld()) w->Coroutines().StopAllOwnedBy(Id());
}

}  // namespace tw
