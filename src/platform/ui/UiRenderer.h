#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiMesh.h"

namespace tw {

class Canvas;
class Node;

// Draws the canvases and line renderers of a world as a layer of the renderer: camera canvases and
// world canvases (depth tested against the scene, not writing depth) and lines in each camera's pass,
// overlay canvases over everything at the end. Lays the canvases out once per frame before the first
// draw. Needs the renderer's GL context; adds itself to the renderer and removes itself when destroyed.
class UiRenderer : public RenderLayer {
public:
    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void DrawCamera(Renderer& renderer, const World& world, const Camera& camera) override;
    void DrawOverlay(Renderer& renderer, const World& world) override;
    void AddToSignature(FrameSignature& signature, const World& world, const Camera* camera) override;

    // Quads drawn in the last frame (tests, statistics).
    size_t QuadsDrawn() const { return quadsDrawn_; }

private:
    void EnsureLayout(const World& world);
    // Builds into mesh_ what a camera's pass (camera set) or the overlay pass (null) draws.
    void Gather(const World& world, const Camera* camera);
    void Collect(Node& node, const Canvas& canvas, float alpha, bool isRoot);
    void Flush(Renderer& renderer, const glm::mat4& viewProjection);

    Renderer& renderer_;
    std::unique_ptr<GlProgram> program_;
    int uViewProj_ = -1, uTexture_ = -1, uAtlas_ = -1;
    uint32_t vao_ = 0, vbo_ = 0, ebo_ = 0;
    size_t indexQuads_ = 0;
    UiMesh mesh_;
    std::vector<Canvas*> canvases_;
    uint64_t laidOutFrame_ = UINT64_MAX;
    const World* laidOutWorld_ = nullptr;
    size_t quadsDrawn_ = 0;
    uint64_t countedFrame_ = UINT64_MAX;
};

}  // namespace tw
