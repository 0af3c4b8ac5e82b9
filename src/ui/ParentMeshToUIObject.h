#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Glues a 3D mesh to a UI element: every frame its node takes the target's world position and rotation.
class ParentMeshToUIObject : public tw::Component {
public:
    ParentMeshToUIObject();

    tw::Ref<tw::Node> Target;

    static void Reflect(tw::TypeBuilder<ParentMeshToUIObject>& type);

protected:
    void Update() override;
};
