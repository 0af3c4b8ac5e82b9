/*
 * Creates the event system for a world and lays out the canvases in the Animate stage.
 */
#include "platform/ui/UiSystem.h"

#include "platform/ui/Canvas.h"

namespace tw {

UiSystem::UiSystem(World& world) : events_(std::make_unique<EventSystem>(world)) {}

void UiSystem::Animate(World& world, float) {
    Canvas::LayoutAll(world);
}

}  // namespace tw
