#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LitProgram.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcess.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Texture.h"

namespace tw {

class Renderer;
class World;

// Something drawn besides meshes (the UI canvases, line renderers): called by the renderer in its passes.
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    // After a camera's meshes, with the camera's viewport set and its depth buffer still there (canvases
    // on that camera, world-space canvases, lines).
    virtual void DrawCamera(Renderer& /*renderer*/, const World& /*world*/, const Camera& /*camera*/) {}
    // After every camera, over the whole picture (screen overlay canvases).
    virtual void DrawOverlay(Renderer& /*renderer*/, const World& /*world*/) {}
    // Adds to `signature` everything DrawCamera (camera set) or DrawOverlay (camera null) would draw, without
    // drawing: a frame whose signature is unchanged is not drawn again.
    virtual void AddToSignature(FrameSignature& signature, const World& world, const Camera* camera) = 0;
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;           // meshes left undrawn as out of a camera's view
    int shadowDraws = 0;      // meshes drawn into shadow maps
    bool bloom = false;       // the bloom pass ran
    bool edgeFilter = false;  // the edge filter ran
};

// What the frame's light and edges cost, as a camera's PostProcessLayer asks.
struct RenderFeatures {
    bool antiAliasing = true;
    bool highQuality = true;  // the full level shader (metal, highlights) rather than the soft flat one
    bool shadows = true;
    bool bloom = true;
};

// The forward renderer. It draws a world into its own colour and depth target the size of tw::Screen:
// for each camera in depth order, the key light's shadow map, clear, opaque meshes, blended meshes back
// to front, then the layers; then the post-processing (bloom from the glow emissive surfaces leave in
// the target's alpha, the edge filter); then the overlay layers. The picture is opaque: screenshots show
// what the window shows. Drawn for the window (DrawIntoWindow), the last pass writes straight into the
// window's framebuffer; otherwise Present copies the picture there. Needs a current GL 3.3 context on
// this thread for its whole life; one renderer per context. Steady-state frames allocate nothing.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(World& world);
    // A hash of what Render would draw now (cameras, meshes at their interpolated poses, colours, the
    // layers' geometry and textures): equal signatures and no texture's pixels changed since
    // (Texture::ContentGeneration) draw equal pictures. Costs a walk of the renderers and the layers'
    // geometry on the CPU, no GL.
    uint64_t Signature(World& world);
    // Copies the picture into the window's framebuffer of the given size (stretched if it differs), unless
    // the frame was drawn there already.
    void Present(int drawableWidth, int drawableHeight);
    // Whether the next frames end in the window's framebuffer (the size of tw::Screen, as the window keeps
    // it) rather than in the renderer's own picture, when they end in a pass (post-processing, the
    // multisample resolve): no copy at Present. Off by default, and for a frame that is read back after
    // the window's swap (a screenshot).
    void DrawIntoWindow(bool into) { intoWindow_ = into; }
    // Whether the last frame went straight into the window.
    bool DrewIntoWindow() const { return pictureInWindow_; }

    // Multisampling of the picture (1: none) while anti-aliasing is on. More samples smooth the edges of
    // meshes and cost fill rate, which a software renderer pays in full; with 1 sample anti-aliasing is
    // the cheaper edge filter. Clamped to what the driver offers.
    void SetSamples(int samples);
    int Samples() const { return samples_; }
    // The features of the last frame drawn (or about to be): its cameras' PostProcessLayer, less what
    // the driver lacks.
    const RenderFeatures& Features() const { return features_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The whole picture as RGBA, rows from the top (the order image files use). A frame drawn into the
    // window is read from it, which holds it until the swap.
    void ReadPixels(std::vector<uint8_t>& rgba) const;
    // One pixel; x from the left, y from the bottom (screen points).
    glm::u8vec4 ReadPixel(int x, int y) const;

    void AddLayer(RenderLayer* layer);
    void RemoveLayer(RenderLayer* layer);
    const RenderStats& Stats() const { return stats_; }

    // -- For layers
    // Binds a texture to a unit, sending its pixels (or the changed part) first.
    void BindTexture(const Texture& texture, int unit);
    // The camera being drawn (null in the overlay pass) and its view-projection.
    const Camera* CurrentCamera() const { return camera_; }
    const glm::mat4& CurrentViewProjection() const { return viewProjection_; }
    void CountDraw(int triangles) {
        ++stats_.drawCalls;
        stats_.triangles += triangles;
    }
    uint64_t ContextSerial() const { return context_; }
    // Binds a mesh's vertex array, making it on first use in this context.
    void BindMesh(const Mesh& mesh);

private:
    struct BlendedDraw {
        MeshRenderer* renderer;
        glm::mat4 model;
        float depth;
    };
    struct OpaqueDraw {
        MeshRenderer* renderer;
        glm::mat4 model;
    };
    void EnsureTarget(int width, int height, int samples);
    void DeleteTarget();
    void ResolveFeatures();
    void CollectDraws(World& world, const Camera& camera);
    void DrawShadows(const Camera& camera);
    void DrawCameraMeshes(const Camera& camera);
    void DrawMesh(MeshRenderer& renderer, const glm::mat4& model, bool blended);
    // The mesh has triangles and its bounds may show through the current camera (counts the culled).
    bool InView(MeshRenderer& renderer, const glm::mat4& model);
    void PrepareInterpolation(World& world);
    // Post-processes or resolves the drawn scene into its final framebuffer (the window's when asked).
    void Finish();
    const LitProgram& Lit(bool high);
    uint32_t PictureFramebuffer() const { return pictureInWindow_ ? 0 : pictureFbo_ ? pictureFbo_ : fbo_; }

    uint64_t context_;
    std::unique_ptr<LitProgram> litHigh_, litLow_;  // each made when first drawn with
    const LitProgram* lit_ = nullptr;               // this frame's
    std::unique_ptr<ShadowMap> shadow_;             // made when a frame first asks for shadows
    std::unique_ptr<PostProcess> post_;
    uint32_t fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    uint32_t msFbo_ = 0, msColorRb_ = 0, msDepthRb_ = 0;
    uint32_t pictureFbo_ = 0;  // the post-processing's, when it ran this frame
    bool intoWindow_ = false, pictureInWindow_ = false;
    int samples_ = 1, targetSamples_ = 0;
    RenderFeatures features_;
    bool shadowsOn_ = false;  // this camera's shadow map is fitted and drawn
    bool glowDrawn_ = false, meshDrawn_ = false;
    std::vector<OpaqueDraw> opaque_;
    std::vector<ShadowMap::Caster> casters_;
    std::vector<ShadowMap::Caster> glass_;  // blended meshes in view: they receive shadows
    int width_ = 0, height_ = 0;
    std::vector<RenderLayer*> layers_;
    std::vector<Camera*> cameras_;
    std::vector<BlendedDraw> blended_;
    const Camera* camera_ = nullptr;
    glm::mat4 viewProjection_{1.0f};
    RenderStats stats_;
};

}  // namespace tw
