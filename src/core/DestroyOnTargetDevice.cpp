#include "core/DestroyOnTargetDevice.h"

#include "core/GameCore.h"
#include "platform/scene/World.h"

void DestroyOnTargetDevice::PreInit() {
    const ::GameCore* hub = GameCore.Get();
    if (!hub || hub->Device != ::GameCore::TypeOfDevice::Ipad) return;
    // Deferred to the end of the frame, so the phases that follow still see a whole scene.
    if (tw::World* world = GetWorld()) world->Destroy(GetNode());
}

void DestroyOnTargetDevice::Reflect(tw::TypeBuilder<DestroyOnTargetDevice>& type) {
    type.Base<CoreObject>();
}

TW_REGISTER_COMPONENT(DestroyOnTargetDevice)
