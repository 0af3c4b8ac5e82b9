#include "platform/render/RenderSystem.h"

#include "platform/render/RenderInterpolation.h"
#include "platform/render/Screenshot.h"

namespace tw {

RenderSystem::RenderSystem(std::function<void(Renderer&)> present)
    : renderer_(std::make_unique<Renderer>()), present_(std::move(present)) {}

void RenderSystem::FixedStep(World& world, float) {
    RenderInterpolation::Capture(world);
}

void RenderSystem::SetHidden(bool hidden) {
    if (hidden_ && !hidden) Invalidate();
    hidden_ = hidden;
}

void RenderSystem::Render(World& world) {
    drewLast_ = false;
    const bool screenshot = !screenshotFile_.empty();
    if (hidden_ && !screenshot) {
        ++undrawn_;
        return;
    }
    if (skipUnchanged_ && !screenshot) {
        const uint64_t signature = renderer_->Signature(world);
        if (drawn_ && signature == lastSignature_ && Texture::ContentGeneration() == drawnTextures_) {
            ++undrawn_;
            return;
        }
        lastSignature_ = signature;
        drawn_ = true;
    }
    drewLast_ = true;
    undrawn_ = 0;
    // A screenshot reads the picture after the frame; the window's framebuffer keeps it only until the
    // swap, and not where another window covers it.
    renderer_->DrawIntoWindow(present_ && !screenshot);
    renderer_->Render(world);
    drawnTextures_ = Texture::ContentGeneration();  // after the draw, which may itself fill a texture
    if (!screenshotFile_.empty()) {
        lastScreenshotSaved_ = Screenshot::Save(*renderer_, screenshotFile_);
        screenshotFile_.clear();
    }
    if (present_) present_(*renderer_);
}

}  // namespace tw
