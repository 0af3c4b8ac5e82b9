#pragma once
#include "level/SceneObject.h"

namespace tw {
class Node;
}
class TriggerZone;

// Beside a zone: whatever enters it sends the ball to Destination at once (summoned if absent, rotation
// kept, at rest).
class TeleportInstantly : public SceneObject {
public:
    tw::Ref<tw::Node> Destination;

    void Activate() override;
    void Deactivate() override;
    void TeleportBall();

    static void Reflect(tw::TypeBuilder<TeleportInstantly>& type);

private:
    tw::Ref<TriggerZone> _trigger;
};
