/*
 * Gives static callers one shared component to run coroutines on. Starting and stopping both go
 * through the same accessor, which creates the host when the stored reference yields none, so even
 * a stop can create it.
 */
#include "core/StaticCoroutinableObject.h"

#include "platform/os/Assert.h"
#include "platform/scene/World.h"

StaticCoroutinableObject* StaticCoroutinableObject::CoroutinableObject() {
    if (StaticCoroutinableObject* host = _coroutinableObject.Get()) return host;
    tw::World* world = tw::World::Current();
    // Creating the host needs a current world, so a first call made without one trips this assert.
    TW_ASSERT(world);
    tw::Node* node = world->PersistentScene().CreateRoot("CoroutineableObject");
    _coroutinableObject = node->AddComponent<StaticCoroutinableObject>();
    return _coroutinableObject.Get();
}

tw::CoroutineHandle StaticCoroutinableObject::StartACoroutine(tw::Routine routine) {
    return CoroutinableObject()->StartCoroutine(std::move(routine));
}

void StaticCoroutinableObject::StopACoroutine(tw::CoroutineHandle handle) {
    CoroutinableObject()->StopCoroutine(handle);
}

TW_REGISTER_COMPONENT(StaticCoroutinableObject)
