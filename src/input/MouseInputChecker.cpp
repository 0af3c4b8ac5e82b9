/*
 * Turns pointer presses into the finger's flags and events. While enabled, the component is
 * registered as a pointer target; ContainsScreenPoint tests a pixel with a physics ray, and the
 * down and up callbacks update both flags before raising the matching event.
 */
#include "input/MouseInputChecker.h"

#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"

bool MouseInputChecker::ContainsScreenPoint(const glm::vec2& pixel) const {
    tw::PhysicsWorld* physics = tw::PhysicsWorld::Of(GetWorld());
    if (!physics || !GetWorld()) return false;
    const tw::Camera* cam = Camera.Get();
    // Without an assigned camera the last one listed is used; a world with no cameras counts as a
    // miss.
    if (!cam) {
        std::vector<tw::Camera*> cameras;
        tw::Camera::AllCameras(*GetWorld(), cameras);
        if (cameras.empty()) return false;
        cam = cameras.back();
    }
    const tw::Ray ray = cam->ScreenPointToRay(pixel);
    tw::RaycastHit hit;
    if (!physics->Raycast(ray.origin, ray.direction, MaxDistance, hit)) return false;
    // The hit collider's node must be this very node, so a collider on a child node, or one in
    // front on another node, does not count.
    return hit.Hit->GetNode() == GetNode();
}

void MouseInputChecker::OnPointerDown(const tw::PointerEventData&) {
    None = false;
    Held = true;
    InvokeTap();
}

void MouseInputChecker::OnPointerUp(const tw::PointerEventData&) {
    None = true;
    Held = false;
    InvokeRelease();
}

void MouseInputChecker::OnEnable() {
    // The input system is handed this object's own pointer, so OnDisable has to withdraw it.
    tw::Input::AddPointerTarget(this);
}

void MouseInputChecker::OnDisable() {
    tw::Input::RemovePointerTarget(this);
}

void MouseInputChecker::Reflect(tw::TypeBuilder<MouseInputChecker>& type) {
    type.Base<InputChecker>()
        .Field("Camera", &MouseInputChecker::Camera)
        .Field("MaxDistance", &MouseInputChecker::MaxDistance);
}

TW_REGISTER_COMPONENT(MouseInputChecker)
