#include "navigation/TromboneByDistance.h"

#include "navigation/FocusOnLevel.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"

TromboneByDistance::TromboneByDistance() : tw::Component(tw::TickUpdate) {}

void TromboneByDistance::Start() {
    _camera = GetComponent<tw::Camera>();
}

void TromboneByDistance::Update() {
    if (!_camera || !TromTransform) return;
    const float distance = TromTransform->LocalPosition().y;
    // At zero distance no view angle holds the frame; keep the last one rather than a flat or NaN view.
    if (distance == 0.0f) return;
    _camera->FieldOfView = FocusOnLevel::Trombone(Width, distance);
}

void TromboneByDistance::Reflect(tw::TypeBuilder<TromboneByDistance>& type) {
    type.Field("Width", &TromboneByDistance::Width)
        .Field("TromTransform", &TromboneByDistance::TromTransform);
}

TW_REGISTER_COMPONENT(TromboneByDistance)
