#include "platform/render/Camera.h"

#include "platform/os/Screen.h"

namespace tw {

double Camera::Aspect() const {
    const double w = static_cast<double>(Screen::Width()) * static_cast<double>(ViewportRect.z);
    const double h = static_cast<double>(Screen::Height()) * static_cast<double>(ViewportRect.w);
    return h > 0.0 ? w / h : 1.0;
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("Orthographic", &Camera::Orthographic)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("NearClip", &Camera::NearClip)
        .Field("FarClip", &Camera::FarClip)
        .Field("Depth", &Camera::Depth)
        .Field("Clear", &Camera::Clear)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("ViewportRect", &Camera::ViewportRect);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Camera)
