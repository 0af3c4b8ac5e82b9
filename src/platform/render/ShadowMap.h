#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"

namespace tw {

class Camera;
class Mesh;

// The key light's depth picture, fitted each frame to what a camera sees: the boxes of the meshes in its
// view (the focused level and whatever of its neighbours shows), cut to the view, with every caster
// between them and the light. Square, `size` texels a side; its texels snap to a world grid so that
// edges do not crawl while the camera glides.
class ShadowMap {
public:
    struct Caster {
        const Mesh* mesh;
        glm::mat4 model;
    };

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // False when the driver cannot render to a depth texture (then nothing casts shadows).
    bool Supported() const { return supported_; }

    // Fits the light's box, for a map `size` texels a side, to the casters the camera sees; false when it
    // sees none. `glass` are the see-through meshes in view: they receive shadows but cast none.
    bool Fit(const Camera& camera, const glm::vec3& towardsLight, std::span<const Caster> casters,
             std::span<const Caster> glass, int size);
    // Draws the depth of the casters that reach what the view samples of the last Fit's box (the others
    // shade nothing in view); `bindMesh` binds a mesh's vertex array. Returns how many were drawn.
    template <class BindMesh>
    int Draw(std::span<const Caster> casters, BindMesh&& bindMesh);

    // World to shadow texture coordinates (0..1 and depth) of the last Fit.
    const glm::mat4& TextureMatrix() const { return textureMatrix_; }
    // World size of a texel: how far receivers are pushed out along their normal against acne.
    float TexelWorldSize() const { return texelWorld_; }
    int Size() const { return size_; }
    uint32_t Texture() const { return depthTex_; }

private:
    bool Begin();
    bool Reaches(const Caster& caster) const;
    void DrawOne(const Caster& caster);
    void End();

    std::unique_ptr<GlProgram> depth_;
    int uLightViewProj_ = -1, uModel_ = -1;
    uint32_t fbo_ = 0, depthTex_ = 0;
    int size_ = 0, allocated_ = 0;
    bool supported_ = true;
    glm::mat4 viewProj_{1.0f}, textureMatrix_{1.0f};
    // The light's box cut to what the view can sample: casters outside it are not drawn.
    glm::mat4 casterCull_{1.0f};
    float texelWorld_ = 0.0f;
};

template <class BindMesh>
int ShadowMap::Draw(std::span<const Caster> casters, BindMesh&& bindMesh) {
    if (!Begin()) return 0;
    int drawn = 0;
    for (const Caster& c : casters) {
        if (!Reaches(c)) continue;
        bindMesh(*c.mesh);
        DrawOne(c);
        ++drawn;
    }
    End();
    return drawn;
}

}  // namespace tw
