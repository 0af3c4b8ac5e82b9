#pragma once
#include "level/TriggerReactor.h"
#include "platform/time/Routine.h"

namespace tw {
class Node;
}

// Moves the ball to Destination when it enters: at once (Delay 0, no ball events), or after hiding it for
// Delay seconds (IAmGone, then IAmPresent at the destination). The ball arrives upright and at rest.
class Teleport : public TriggerReactor {
public:
    tw::Ref<tw::Node> Destination;
    float Delay = 0.0f;  // seconds

    void Entered() override;
    // The base deactivation, then a running teleport stops where it is.
    void Deactivate() override;

    static void Reflect(tw::TypeBuilder<Teleport>& type);

private:
    tw::Routine Teleporting();
    tw::CoroutineHandle _running;
};
