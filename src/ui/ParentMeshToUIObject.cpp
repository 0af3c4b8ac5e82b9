/*
 * Each Update copies the target's world position and rotation onto this node; scale is not copied.
 */
#include "ui/ParentMeshToUIObject.h"

#include "platform/scene/Node.h"

ParentMeshToUIObject::ParentMeshToUIObject() : tw::Component(tw::TickUpdate) {}

void ParentMeshToUIObject::Update() {
    const tw::Node* target = Target.Get();
    // With no target the node stays where it last was.
    if (!target) return;
    GetNode()->SetPosition(target->Position());
    GetNode()->SetRotation(target->Rotation());
}

void ParentMeshToUIObject::Reflect(tw::TypeBuilder<ParentMeshToUIObject>& type) {
    type.Field("Target", &ParentMeshToUIObject::Target);
}

TW_REGISTER_COMPONENT(ParentMeshToUIObject)
