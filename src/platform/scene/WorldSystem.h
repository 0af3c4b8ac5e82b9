#pragma once

namespace tw {

class World;

// An engine service that takes part in the loop (input, loading, physics, animation, rendering, audio).
// Each stage is optional; systems run in the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Step 1: poll the OS, deliver input, attach finished scene loads.
    virtual void BeginFrame(World&) {}
    // Step 2, once per fixed step, after the components' FixedUpdate: physics step, then its callbacks.
    virtual void FixedStep(World&, float /*fixedDeltaTime*/) {}
    // Step 5: animation controllers advance and fire their events.
    virtual void Animate(World&, float /*deltaTime*/) {}
    // Step 7: draw the frame.
    virtual void Render(World&) {}
    // Step 7, last: flush queued work (audio commands).
    virtual void EndFrame(World&) {}
};

}  // namespace tw
