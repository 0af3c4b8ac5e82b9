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
    // `present` shows the drawn picture (Renderer::Present, then the window's swap); empty for offscreen
    // use. With a presenter, frames are drawn straight into the window's framebuffer, except those a
    // screenshot is taken of.
    explicit RenderSystem(std::function<void(Renderer&)> present = {});

    Renderer& GetRenderer() { return *renderer_; }
    // Writes a PNG of the next frame drawn, after it is drawn.
    void RequestScreenshot(const std::filesystem::path& file) { screenshotFile_ = file; }
    // Whether the last screenshot taken was written (false before any).
    bool LastScreenshotSaved() const { return lastScreenshotSaved_; }

    // Draws only frames that differ from the last one drawn (by the renderer's signature); off by default,
    // for a window whose picture stays on screen between swaps. A frame not drawn is not presented either:
    // no swap, so the window keeps showing the last picture (after a swap the back buffer is undefined).
    void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    // Draws nothing at all (a hidden or minimised window); the next frame after is drawn.
    void SetHidden(bool hidden);
    // The next frame is drawn even if it looks like the last one (the window's picture was lost).
    void Invalidate() { drawn_ = false; }
    bool DrewLastFrame() const { return drewLast_; }
    // Frames in a row that were not drawn: the loop slows down while nothing changes.
    int UndrawnFrames() const { return undrawn_; }

    void FixedStep(World& world, float fixedDeltaTime) override;
    void Render(World& world) override;

private:
    std::unique_ptr<Renderer> renderer_;
    std::function<void(Renderer&)> present_;
    std::filesystem::path screenshotFile_;
    bool lastScreenshotSaved_ = false;
    bool skipUnchanged_ = false;
    bool hidden_ = false;
    bool drawn_ = false;  // something was drawn and it had lastSignature_
    bool drewLast_ = false;
    int undrawn_ = 0;
    uint64_t lastSignature_ = 0;
    uint64_t drawnTextures_ = 0;
};

}  // namespace tw
