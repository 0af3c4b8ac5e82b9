/*
 * Runs full-screen passes over a finished scene texture: an optional bloom, then a composite that
 * adds the halo and smooths edges. Run makes or reuses the targets through Ensure, extracts the
 * glow into a quarter-size texture, blurs it back and forth between two such textures and
 * composites into its own framebuffer or the window's. Targets are rebuilt when the size or depth
 * buffer changes. One failed setup switches the whole class off for its lifetime. The methods that
 * touch GL need the context current, the destructor included.
 */
#include "platform/render/PostProcess.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/os/Log.h"

namespace tw {

namespace {
// One triangle over the whole target, from the vertex number alone.
const char* kFullScreen = R"(#version 330 core
out vec2 v_Uv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each texel of the quarter-size target gathers its 4 x 4 source texels in four filtered taps.
const char* kBright = R"(#version 330 core
in vec2 v_Uv;
uniform sampler2D u_Source;
uniform vec2 u_Texel;
out vec4 o_Color;
void main() {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        vec4 s = texture(u_Source, v_Uv + vec2((i & 1) != 0 ? 1.0 : -1.0, (i & 2) != 0 ? 1.0 : -1.0) * u_Texel);
        sum += s.rgb * s.a;
    }
    o_Color = vec4(sum * 0.25, 1.0);
}
)";

// Nine Gaussian weights in five filtered taps.
const char* kBlur = R"(#version 330 core
in vec2 v_Uv;
uniform sampler2D u_Source;
uniform vec2 u_Step;
out vec4 o_Color;
void main() {
    vec3 sum = texture(u_Source, v_Uv).rgb * 0.2270270;
    sum += (texture(u_Source, v_Uv + u_Step * 1.3846154).rgb + texture(u_Source, v_Uv - u_Step * 1.3846154).rgb) * 0.3162162;
    sum += (texture(u_Source, v_Uv + u_Step * 3.2307692).rgb + texture(u_Source, v_Uv - u_Step * 3.2307692).rgb) * 0.0702703;
    o_Color = vec4(sum, 1.0);
}
)";

// Reads the scene by pixel position, so scene and output must have the same size. An edge needs a
// luma range of at least 0.05 or 15% of the brightest read: 0.12 where the peak is 0.8. The
// weights 4 * 2 + 4 * 1 make the divisor 12. For a black pixel below a straight white edge, the
// average is 4 / 12 = 0.33 and the blend about 0.19, which lifts it to about 0.065.
const char* kComposite = R"(#version 330 core
in vec2 v_Uv;
uniform sampler2D u_Scene;
uniform sampler2D u_Bloom;
uniform vec2 u_Texel;
uniform int u_BloomOn;
uniform int u_Edges;
uniform float u_Strength;
out vec4 o_Color;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);

// Five unfiltered reads a pixel, four more only on an edge: the software renderer pays for every read.
// Where the luma jumps, the pixel takes in its neighbours across the edge (and, weighted by how far the
// edge runs along, those beside it), which turns stair-steps into ramps.
vec3 EdgeFiltered(ivec2 p) {
    vec3 m = texelFetch(u_Scene, p, 0).rgb;
    vec3 n = texelFetch(u_Scene, p + ivec2(0, 1), 0).rgb;
    vec3 s = texelFetch(u_Scene, p - ivec2(0, 1), 0).rgb;
    vec3 e = texelFetch(u_Scene, p + ivec2(1, 0), 0).rgb;
    vec3 w = texelFetch(u_Scene, p - ivec2(1, 0), 0).rgb;
    float lM = dot(m, kLuma), lN = dot(n, kLuma), lS = dot(s, kLuma), lE = dot(e, kLuma), lW = dot(w, kLuma);
    float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
    float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = lMax - lMin;
    if (range < max(0.05, lMax * 0.15)) return m;
    vec3 ne = texelFetch(u_Scene, p + ivec2(1, 1), 0).rgb;
    vec3 nw = texelFetch(u_Scene, p + ivec2(-1, 1), 0).rgb;
    vec3 se = texelFetch(u_Scene, p + ivec2(1, -1), 0).rgb;
    vec3 sw = texelFetch(u_Scene, p + ivec2(-1, -1), 0).rgb;
    vec3 neighbours = (n + s + e + w) * 2.0 + ne + nw + se + sw;
    float lAll = dot(neighbours, kLuma) / 12.0;
    // How much of a step this pixel is: a lone bright or dark pixel on a ramp blends more.
    float blend = clamp(abs(lAll - lM) / range, 0.0, 1.0);
    blend = smoothstep(0.0, 1.0, blend) * 0.75;
    return mix(m, neighbours / 12.0, blend);
}

void main() {
    vec3 color = u_Edges != 0 ? EdgeFiltered(ivec2(gl_FragCoord.xy)) : texelFetch(u_Scene, ivec2(gl_FragCoord.xy), 0).rgb;
    if (u_BloomOn != 0) color += texture(u_Bloom, v_Uv).rgb * u_Strength;
    o_Color = vec4(color, 1.0);
}
)";

// How far the halo reaches (quarter-size texels between taps) and how bright it adds.
constexpr float kBlurSpread = 1.6f;
constexpr float kBloomStrength = 1.1f;
}  // namespace

PostProcess::PostProcess() {
    composite_ = std::make_unique<GlProgram>("composite", kFullScreen, kComposite);
    uScene_ = composite_->Uniform("u_Scene");
    uBloom_ = composite_->Uniform("u_Bloom");
    uTexel_ = composite_->Uniform("u_Texel");
    uBloomOn_ = composite_->Uniform("u_BloomOn");
    uEdges_ = composite_->Uniform("u_Edges");
    uStrength_ = composite_->Uniform("u_Strength");
    // The vertices come from gl_VertexID, so the array object stays empty, but a core profile
    // refuses to draw without one bound.
    glGenVertexArrays(1, &vao_);
}

void PostProcess::MakeBloomPrograms() {
    // Compiled on the first run with bloom, so a program that never uses it does not pay for them.
    // `bright_` stands for both, as they are made together.
    if (bright_) return;
    bright_ = std::make_unique<GlProgram>("bloom bright", kFullScreen, kBright);
    blur_ = std::make_unique<GlProgram>("bloom blur", kFullScreen, kBlur);
    uBrightSource_ = bright_->Uniform("u_Source");
    uBrightTexel_ = bright_->Uniform("u_Texel");
    uBlurSource_ = blur_->Uniform("u_Source");
    uBlurStep_ = blur_->Uniform("u_Step");
}

PostProcess::~PostProcess() {
    Delete();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void PostProcess::Delete() {
    // Names are zeroed after deletion, so calling this twice is harmless, and outFbo_ at 0 makes
    // the next Ensure build everything again.
    for (Target* t : {&bloomA_, &bloomB_}) {
        if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
        if (t->texture) glDeleteTextures(1, &t->texture);
        *t = {};
    }
    if (outFbo_) glDeleteFramebuffers(1, &outFbo_);
    if (outTexture_) glDeleteTextures(1, &outTexture_);
    outFbo_ = outTexture_ = 0;
    width_ = height_ = 0;
}

bool PostProcess::MakeTarget(Target& t, int width, int height) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Null data reserves storage without filling it. The contents stay undefined until a pass
    // covers the whole texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete. Linear filtering is also what lets one blur tap read two texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps past the border repeat the edge texel; wrapping would carry glow over to the opposite
    // side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    // Leaves the new framebuffer bound, which Ensure relies on to attach the depth buffer.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool PostProcess::Ensure(uint32_t depthBuffer, int width, int height) {
    if (!supported_) return false;
    // Compares the depth buffer by name only. GL can hand a deleted name out again, so Forget has
    // to be called when the scene's depth buffer goes.
    if (outFbo_ && width == width_ && height == height_ && depthBuffer == depth_) return true;
    Delete();
    // Rounded up, so a width of 1366 gives 342, and never below 1.
    bloomWidth_ = std::max(1, (width + 3) / 4);
    bloomHeight_ = std::max(1, (height + 3) / 4);
    Target out;
    bool ok = MakeTarget(out, width, height);
    // Stored before success is known, so that Delete can free them if a later step fails.
    outFbo_ = out.fbo;
    outTexture_ = out.texture;
    // Must come before the bloom targets are made, because MakeTarget binds their framebuffers
    // instead. The buffer needs a combined depth and stencil format to fit this attachment.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    ok = ok && MakeTarget(bloomA_, bloomWidth_, bloomHeight_) &&
         MakeTarget(bloomB_, bloomWidth_, bloomHeight_);
    if (!ok) {
        Log::Warning("This GL cannot draw into colour textures: no bloom and no edge filter");
        Delete();
        // Later runs return at once, so the setup is not tried again and the warning is logged
        // once per object.
        supported_ = false;
        return false;
    }
    width_ = width;
    height_ = height;
    depth_ = depthBuffer;
    return true;
}

// Expects the program, its uniforms, the source texture and the vertex array to be set already.
// The source must not be the texture of `into`, since reading a texture while drawing into it is
// undefined.
void PostProcess::Pass(const Target& into, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::Run(uint32_t sceneTexture, uint32_t depthBuffer, int width, int height, bool bloom,
                      bool edgeFilter, bool intoWindow) {
    // Nothing is drawn on failure; Supported() is false from then on, which tells the caller to
    // use the scene picture itself.
    if (!Ensure(depthBuffer, width, height)) return;
    if (bloom) MakeBloomPrograms();
    // With the depth test off the triangle is not rejected and leaves the shared depth values
    // alone. Blending is off because the targets are not cleared and each pass must overwrite old
    // contents.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    if (bloom) {
        bright_->Use();
        GlProgram::Set(uBrightSource_, 0);
        // Texel size of the full scene, not of the target. At a width of 800 the first bloom texel
        // is centred on source position 2, so taps one texel away land at 1 and 3, on the borders
        // between texel pairs.
        GlProgram::Set(uBrightTexel_,
                       glm::vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
        glBindTexture(GL_TEXTURE_2D, sceneTexture);
        Pass(bloomA_, bloomWidth_, bloomHeight_);
        blur_->Use();
        GlProgram::Set(uBlurSource_, 0);
        const glm::vec2 texel(1.0f / static_cast<float>(bloomWidth_),
                              1.0f / static_cast<float>(bloomHeight_));
        // Horizontal from A to B, then vertical from B to A, so each round ends in A, the texture
        // the composite reads. The second round widens the halo without more taps per pass.
        for (int round = 0; round < 2; ++round) {
            // The outermost tap lies 3.23 * 1.6, about 5.2 quarter-size texels away, or roughly 21
            // scene pixels.
            GlProgram::Set(uBlurStep_, glm::vec2(texel.x * kBlurSpread, 0.0f));
            glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
            Pass(bloomB_, bloomWidth_, bloomHeight_);
            GlProgram::Set(uBlurStep_, glm::vec2(0.0f, texel.y * kBlurSpread));
            glBindTexture(GL_TEXTURE_2D, bloomB_.texture);
            Pass(bloomA_, bloomWidth_, bloomHeight_);
        }
    }
    composite_->Use();
    GlProgram::Set(uScene_, 0);
    GlProgram::Set(uBloom_, 1);
    GlProgram::Set(uTexel_, glm::vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
    // The bloom texture is bound below even when bloom is off and may then hold old or undefined
    // contents; this switch keeps the shader from adding it.
    GlProgram::Set(uBloomOn_, bloom ? 1 : 0);
    GlProgram::Set(uEdges_, edgeFilter ? 1 : 0);
    GlProgram::Set(uStrength_, kBloomStrength);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
    // Unit 0 is selected last, so it is the active one when Run returns.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : outFbo_);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes come back on because a later depth clear obeys this mask too. The depth test,
    // blending, culling and scissor stay off and the output framebuffer stays bound, so whoever
    // draws next sets what it needs.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace tw
