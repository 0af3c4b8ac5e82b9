#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace tw {

class Animator;

// Advances every enabled Animator of the world once per frame, at the Animate stage of the loop (after
// the frame updates and timed sequences, before the late updates), in the order they were enabled. Their
// events fire from here. Add one to each world that plays animation: world.AddSystem(&animation).
class AnimationSystem final : public WorldSystem {
public:
    void Animate(World& world, float deltaTime) override;

    // Animators register themselves while enabled; these are for Animator.
    static void Add(Animator* animator);
    static void Remove(Animator* animator);
    static size_t LiveCount();

private:
    static std::vector<Animator*> live_;
    static int depth_;
};

}  // namespace tw
