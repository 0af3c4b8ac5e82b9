#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Camera;
class Node;
}  // namespace tw

// A fixed dolly zoom on its camera: the field of view that holds a frame Width wide at the distance
// TromTransform stands at along its local y.
class TromboneByDistance : public tw::Component {
public:
    TromboneByDistance();

    float Width = 1.0f;               // authored, metres; same sign as the distance
    tw::Ref<tw::Node> TromTransform;  // authored

    static void Reflect(tw::TypeBuilder<TromboneByDistance>& type);

protected:
    void Start() override;
    void Update() override;

private:
    tw::Ref<tw::Camera> _camera;
};
