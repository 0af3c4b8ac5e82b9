#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/GlProgram.h"

namespace tw {

// The passes over the finished 3D picture: bloom, which spreads the glow that emissive surfaces left in
// the picture's alpha into a soft halo (a quarter-size bright pass blurred both ways), and an edge filter
// that smooths the stair-steps of mesh edges where there is no multisampling (luma edges blended along
// their direction). Writes an opaque picture of the same size into its own framebuffer, which shares the
// scene's depth buffer so that later layers still draw on it.
class PostProcess {
public:
    PostProcess();
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // False when the driver cannot draw into the textures it needs (the picture is then used as drawn).
    bool Supported() const { return supported_; }

    // Into Framebuffer(), or with `intoWindow` into the window's framebuffer (the same size).
    void Run(uint32_t sceneTexture, uint32_t depthBuffer, int width, int height, bool bloom, bool edgeFilter,
             bool intoWindow = false);
    uint32_t Framebuffer() const { return outFbo_; }
    // Drops its targets (made again at the next Run), for when the scene's depth buffer goes.
    void Forget() { Delete(); }

private:
    struct Target {
        uint32_t fbo = 0, texture = 0;
    };
    bool Ensure(uint32_t depthBuffer, int width, int height);
    bool MakeTarget(Target& t, int width, int height);
    void Delete();
    void Pass(const Target& into, int width, int height);

    void MakeBloomPrograms();

    std::unique_ptr<GlProgram> bright_, blur_, composite_;  // the bloom's two made when it first runs
    int uBrightSource_ = -1, uBrightTexel_ = -1;
    int uBlurSource_ = -1, uBlurStep_ = -1;
    int uScene_ = -1, uBloom_ = -1, uTexel_ = -1, uBloomOn_ = -1, uEdges_ = -1, uStrength_ = -1;
    uint32_t vao_ = 0;
    uint32_t outFbo_ = 0, outTexture_ = 0, depth_ = 0;
    Target bloomA_, bloomB_;
    int width_ = 0, height_ = 0, bloomWidth_ = 0, bloomHeight_ = 0;
    bool supported_ = true;
};

}  // namespace tw
