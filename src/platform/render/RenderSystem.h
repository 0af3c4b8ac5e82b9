#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/scene/WorldSystem.h"

namespace tw {

// The renderer in the loop: it records the poses of interpolated nodes after each fixed step (add it
// after the physics system) and draws the world at the Render stage, then hands the picture to the
// presenter (the window) if there is one.
class RenderSystem : public WorldSystem {
public:
    // `present` shows the drawn picture (copy to the window and swap); empty for offscreen use.
    explicit RenderSystem(std::function<void(Renderer&)> present = {});

    Renderer& GetRenderer() { return *renderer_; }
    // Writes a PNG of the next frame drawn, after it is drawn.
    void RequestScreenshot(const std::filesystem::path& file) { screenshotFile_ = file; }
    // Whether the last screenshot taken was written (false before any).
    bool LastScreenshotSaved() const { return lastScreenshotSaved_; }

    void FixedStep(World& world, float fixedDeltaTime) override;
    void Render(World& world) override;

private:
    std::unique_ptr<Renderer> renderer_;
    std::function<void(Renderer&)> present_;
    std::filesystem::path screenshotFile_;
    bool lastScreenshotSaved_ = false;
};

}  // namespace tw
