/*
 * Fits an orthographic depth map to what a camera sees from the light's side, then renders casters
 * into it. Fit is pure arithmetic: it sets the size, the light matrix, the cull box and the
 * texture matrix. Draw then goes through Begin, which allocates and clears the target, Reaches and
 * DrawOne for the casters, and End. Fit must therefore come first and return true, since Draw
 * works from the matrices it left.
 */
#include "platform/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/os/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ViewFrustum.h"

namespace tw {

namespace {
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
uniform mat4 u_LightViewProj;
uniform mat4 u_Model;
void main() {
    gl_Position = u_LightViewProj * (u_Model * vec4(a_Position, 1.0));
}
)";
// Empty because the target has no colour buffer; the rasteriser writes the depth by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The bits of i pick the minimum or maximum per axis: i = 5 takes x and z from the maximum, y from
// the minimum. Transforming all eight keeps the bounds right under rotation.
void Corners(const Mesh& mesh, const glm::mat4& model, glm::vec3 (&out)[8]) {
    const glm::vec3 &a = mesh.BoundsMin(), &b = mesh.BoundsMax();
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
        out[i] = glm::vec3(model * glm::vec4(local, 1.0f));
    }
}

void LightBounds(const glm::mat4& lightView, const glm::vec3 (&corners)[8], glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(FLT_MAX), hi = glm::vec3(-FLT_MAX);
    for (const glm::vec3& p : corners) {
        const glm::vec3 l(lightView * glm::vec4(p, 1.0f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
}

// Whether a box (its world corners) lies wholly outside one side of the view volume.
bool OutsideView(const glm::mat4& viewProj, const glm::vec3 (&corners)[8]) {
    // Counts corners beyond each of the six clip planes, without dividing by w, so corners behind
    // the camera are handled too. Only eight on the same plane prove the box out of view; one
    // passing diagonally by a corner of the view still counts as seen.
    int below[6] = {0, 0, 0, 0, 0, 0};
    for (const glm::vec3& c : corners) {
        const glm::vec4 p = viewProj * glm::vec4(c, 1.0f);
        below[0] += p.x < -p.w;
        below[1] += p.x > p.w;
        below[2] += p.y < -p.w;
        below[3] += p.y > p.w;
        below[4] += p.z < -p.w;
        below[5] += p.z > p.w;
    }
    return std::any_of(std::begin(below), std::end(below), [](int n) { return n == 8; });
}
}  // namespace

ShadowMap::ShadowMap() {
    depth_ = std::make_unique<GlProgram>("shadow depth", kDepthVertex, kDepthFragment);
    uLightViewProj_ = depth_->Uniform("u_LightViewProj");
    uModel_ = depth_->Uniform("u_Model");
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
}

bool ShadowMap::Fit(const Camera& camera, const glm::vec3& towardsLight, std::span<const Caster> casters,
                    std::span<const Caster> glass, int size) {
    // The floor of 16 keeps the division for texelWorld_ away from zero.
    size_ = std::max(16, size);
    // lookAt degenerates when up is parallel to the view direction, so a nearly vertical light
    // takes z as up.
    const glm::vec3 up = std::abs(towardsLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the world origin, so light space depends on the light's direction alone and
    // the texel grid does not travel with the camera.
    const glm::mat4 lightView = glm::lookAtRH(glm::vec3(0.0f), -towardsLight, up);
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProj = camera.ViewProjectionMatrix();
    glm::vec3 seenMin(FLT_MAX), seenMax(-FLT_MAX);
    float casterTop = -FLT_MAX;  // light space z grows towards the light
    float farthest = camera.NearClip;
    bool seen = false;
    glm::vec3 corners[8];
    for (const Caster& c : casters) {
        Corners(*c.mesh, c.model, corners);
        glm::vec3 lo, hi;
        LightBounds(lightView, corners, lo, hi);
        // Must come before the view test: a caster out of view can still stand between the light
        // and something seen.
        casterTop = std::max(casterTop, hi.z);
        if (OutsideView(viewProj, corners)) continue;
        seen = true;
        seenMin = glm::min(seenMin, lo);
        seenMax = glm::max(seenMax, hi);
        for (const glm::vec3& p : corners)
            farthest = std::max(farthest, (view * glm::vec4(p, 1.0f)).z);
    }
    // The matrices still hold the previous fit here, so the caller must not draw with them.
    if (!seen) return false;

    // What the view holds up to the farthest box it sees, in light space: the map needs no more.
    farthest = std::min(farthest, camera.FarClip);
    const glm::mat4 projection = camera.ProjectionMatrix();
    const glm::mat4 unproject = glm::inverse(viewProj);
    glm::vec2 viewMin(FLT_MAX), viewMax(-FLT_MAX);
    // Projects a point on the view axis to get each depth's NDC z, then unprojects the four screen
    // corners at it. The eight points bound the visible volume in light space.
    for (float depth : {camera.NearClip, farthest}) {
        const glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, depth, 1.0f);
        const float ndcZ = clip.z / clip.w;
        for (int i = 0; i < 4; ++i) {
            glm::vec4 w = unproject * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, ndcZ, 1.0f);
            const glm::vec2 l(lightView * (w / w.w));
            viewMin = glm::min(viewMin, l);
            viewMax = glm::max(viewMax, l);
        }
    }
    glm::vec2 lo = glm::max(glm::vec2(seenMin), viewMin), hi = glm::min(glm::vec2(seenMax), viewMax);
    // A box can pass the view test without overlapping the view in light space; the seen boxes
    // then serve uncut.
    if (lo.x >= hi.x || lo.y >= hi.y) lo = glm::vec2(seenMin), hi = glm::vec2(seenMax);

    // A square box whose side moves in steps and whose texels sit on a fixed grid: a gliding camera
    // changes it rarely and never by part of a texel.
    float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    // The step is an eighth of the power of two at or below the extent: for 10.3 that is 8 / 8 =
    // 1, and the side becomes 11.
    const float step = std::exp2(std::floor(std::log2(extent))) / 8.0f;
    extent = std::ceil(extent / step) * step;
    texelWorld_ = extent / static_cast<float>(size_);
    glm::vec2 centre = (lo + hi) * 0.5f;
    centre = glm::floor(centre / texelWorld_) * texelWorld_;
    const float margin = 0.02f * extent + 0.01f;
    // Light space looks down -z, so the bounds are negated: the near plane lies just above the
    // highest caster, the far plane just below the lowest seen point.
    const glm::mat4 ortho =
        glm::orthoRH_NO(centre.x - extent * 0.5f, centre.x + extent * 0.5f, centre.y - extent * 0.5f,
                        centre.y + extent * 0.5f, -casterTop - margin, -seenMin.z + margin);
    viewProj_ = ortho * lightView;

    // What is seen samples the map only over the box cut to the view and over the glass in view, give or
    // take the filter's reach and the normal offset: a caster wholly outside that (a neighbouring level
    // beside a tall view's square) shades nothing anyone sees, and is not drawn.
    glm::vec2 sampledMin = lo, sampledMax = hi;
    for (const Caster& g : glass) {
        Corners(*g.mesh, g.model, corners);
        glm::vec3 glassMin, glassMax;
        LightBounds(lightView, corners, glassMin, glassMax);
        sampledMin = glm::min(sampledMin, glm::vec2(glassMin));
        sampledMax = glm::max(sampledMax, glm::vec2(glassMax));
    }
    const float reach = 4.0f * texelWorld_;
    casterCull_ = glm::orthoRH_NO(sampledMin.x - reach, sampledMax.x + reach, sampledMin.y - reach,
                                  sampledMax.y + reach, -casterTop - margin, -seenMin.z + margin) *
                  lightView;
    // Maps clip -1..1 to 0..1 on all three axes: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    const glm::mat4 bias = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
    textureMatrix_ = bias * viewProj_;
    return true;
}

bool ShadowMap::Begin() {
    if (!supported_) return false;
    // Storage is specified again only when the size changes; the texture and framebuffer names are
    // kept.
    if (allocated_ != size_) {
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenTextures(1, &depthTex_);
        }
        glBindTexture(GL_TEXTURE_2D, depthTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes shadow samplers return the result of a depth comparison instead of the depth
        // itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
        // With no colour attachment, GL 3.3 calls the framebuffer complete only if no colour
        // buffer is named for drawing or reading. This is framebuffer state, so once per
        // allocation is enough.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("This GL cannot draw into a depth texture: no cast shadows");
            // Stays false for the life of this object, so later Begin calls return at once.
            supported_ = false;
            return false;
        }
        allocated_ = size_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    // The scissor and the depth mask both affect glClear, so they are set before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces: thin plates and open shapes cast too; the offset keeps lit faces off their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_->Use();
    GlProgram::Set(uLightViewProj_, viewProj_);
    return true;
}

bool ShadowMap::Reaches(const Caster& c) const {
    // Including the model matrix lets the mesh's local bounds be tested as they are, without
    // computing world corners.
    return ViewFrustum(casterCull_ * c.model).MayShow(c.mesh->BoundsMin(), c.mesh->BoundsMax());
}

void ShadowMap::DrawOne(const Caster& c) {
    GlProgram::Set(uModel_, c.model);
    // The null pointer is offset 0 in the index buffer of the bound vertex array, so bindMesh has
    // to run first.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.mesh->Indices().size()), GL_UNSIGNED_INT, nullptr);
}

void ShadowMap::End() {
    // Begin's other state, such as the framebuffer, viewport and disabled culling, stays in force
    // for the next pass to set.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace tw
