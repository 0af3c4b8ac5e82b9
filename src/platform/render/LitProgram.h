#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"

namespace tw {

// The level shader: the palette colour by region weights, a half-Lambert key light with the shadow map's
// shadow on it, a hemisphere ambient, Blinn-Phong highlights and a reflected sky for metals, and
// emission. Its alpha output is the glow the bloom pass spreads (opaque draws) or the coverage (blended
// draws, whose glow goes to the second output for dual-source blending). The low-quality variant lights
// softly without shadow, highlight or reflection, at the cost of the flat look.
class LitProgram {
public:
    explicit LitProgram(bool highQuality);
    void Use() const { program_->Use(); }

    struct Uniforms {
        int viewProj, model, normalMatrix, color, accent, level, region, light, lit, alpha, blended;
        int lightDir, eye, metallic, smoothness, emission;
        int shadows, shadowMap, shadowMatrix, shadowTexel, normalOffset;
    };
    const Uniforms& U() const { return u_; }

private:
    std::unique_ptr<GlProgram> program_;
    Uniforms u_{};
};

}  // namespace tw
