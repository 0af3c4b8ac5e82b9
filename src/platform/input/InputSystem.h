#pragma once
#include "platform/scene/WorldSystem.h"

namespace tw {

// Applies the queued input at the start of each frame (the loop's first stage), so that taps and releases
// reach the game before the frame's fixed steps. Add it to the world before the other systems.
class InputSystem : public WorldSystem {
public:
    void BeginFrame(World& world) override;
};

}  // namespace tw
