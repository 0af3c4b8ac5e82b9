#pragma once
#include <memory>

#include "platform/scene/WorldSystem.h"
#include "platform/ui/EventSystem.h"

namespace tw {

// The UI in the loop, with or without a window: it lays the canvases out after the frame's updates and
// timed sequences (the Animate stage), so late updates read laid-out rectangles, and owns the event
// system that routes presses to UI elements. Drawing is the UiRenderer's (a render layer).
class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    EventSystem& Events() { return *events_; }
    void Animate(World& world, float deltaTime) override;

private:
    std::unique_ptr<EventSystem> events_;
};

}  // namespace tw
