#pragma once
#include "level/SceneObject.h"
#include "platform/event/Event.h"

namespace tw {
class Collider;
}

// A region that announces entries and exits of any body the physics layers let touch it. Its collider
// (on its own node) becomes a trigger at activation. IsOccupied is a single flag, not a count: the first
// exit clears it even while another body is still inside. The physics reports entries and exits whether
// or not the level is active; reactors only listen while it is.
class TriggerZone : public SceneObject {
public:
    bool IsOccupied = false;
    tw::Event<> TriggerEntered;
    tw::Event<> TriggerExited;

    void Prepare() override;
    void Activate() override;
    // An entry or exit without a body (used when a level is left with the zone occupied).
    void ForcedEntry();
    void ForcedExit();

    static void Reflect(tw::TypeBuilder<TriggerZone>& type);

protected:
    void OnDestroy() override;

private:
    void OnBodyEntered(tw::Collider& other);
    void OnBodyExited(tw::Collider& other);

    tw::Ref<tw::Collider> _collider;
};
