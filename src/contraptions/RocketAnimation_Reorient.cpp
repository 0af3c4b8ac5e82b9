/*
 * Sets the ball mesh's world rotation once, at the moment of entry; nothing here holds it there
 * afterwards, and without a BallMesh only the log line is written.
 */
#include "contraptions/RocketAnimation_Reorient.h"

#include "platform/os/Log.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void RocketAnimation_Reorient::Entered() {
    tw::Log::Debug("reorienting");
    if (tw::Node* mesh = BallMesh.Get()) mesh->SetRotation(tw::EulerDegreesToQuat(Orientation));
}

void RocketAnimation_Reorient::Reflect(tw::TypeBuilder<RocketAnimation_Reorient>& type) {
    type.Base<TriggerReactor>()
        .Field("BallMesh", &RocketAnimation_Reorient::BallMesh)
        .Field("Orientation", &RocketAnimation_Reorient::Orientation);
}

TW_REGISTER_COMPONENT(RocketAnimation_Reorient)
