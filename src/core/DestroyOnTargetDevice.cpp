#include "core/DestroyOnTargetDevice.h"

#include "core/GameCore.h"
#include "platform/scene/World.h"

void DestroyOnTargetDevice::PreInit() {
    const ::GameCore* hub = GameCore.Get();
    if (!hub || hub->Device != ::GameCore::TypeOfDevice::Ipad) return;
    // Only the component goes, its node stays: what tablets should lose is for the scene to say, and
    // deleting the node here would take authored content with it. Deferred to the end of the frame.
    if (tw::World* world = GetWorld()) world->Destroy(this);
}

void DestroyOnTargetDevice::Reflect(tw::TypeBuilder<DestroyOnTargetDevice>& type) {
    type.Base<CoreObject>();
}

TW_REGISTER_COMPONENT(DestroyOnTargetDevice)
