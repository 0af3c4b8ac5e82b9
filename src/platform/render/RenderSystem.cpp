#include "platform/render/RenderSystem.h"

#include "platform/render/RenderInterpolation.h"
#include "platform/render/Screenshot.h"

namespace tw {

RenderSystem::RenderSystem(std::function<void(Renderer&)> present)
    : renderer_(std::make_unique<Renderer>()), present_(std::move(present)) {}

void RenderSystem::FixedStep(World& world, float) {
    RenderInterpolation::Capture(world);
}

void RenderSystem::Render(World& world) {
    renderer_->Render(world);
    if (!screenshotFile_.empty()) {
        lastScreenshotSaved_ = Screenshot::Save(*renderer_, screenshotFile_);
        screenshotFile_.clear();
    }
    if (present_) present_(*renderer_);
}

}  // namespace tw
