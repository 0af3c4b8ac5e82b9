/*
 * Draws a world's meshes and registered layers, camera by camera, into an offscreen target, then
 * resolves or post-processes that into the picture that is presented or read back. Render settles
 * features and target first; then, for each camera with a visible rectangle, CollectDraws fills
 * the draw lists, DrawShadows renders the casters and DrawCameraMeshes draws the solid and blended
 * lists. Finish ends the frame and the overlays go on top. The lists, viewProjection_ and
 * shadowsOn_ hold one camera's state and are overwritten by the next. The target's alpha carries
 * glow, not opacity.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/os/Assert.h"
#include "platform/os/Screen.h"
#include "platform/render/GpuGarbage.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/render/ViewFrustum.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
// Towards the light, in world space: from above, a little left and in front of the scene.
const glm::vec3 kLightDir = glm::normalize(glm::vec3(-0.35f, 0.8f, -0.5f));
// Texels a side of the key light's shadow map: a texel covers about two pixels of a level on a phone.
constexpr int kShadowMapSize = 1024;
constexpr int kShadowUnit = 3;
}  // namespace

// Programs a frame does not use are not compiled: a software GL pays for each at start-up.
Renderer::Renderer() : context_(GpuGarbage::NewContextSerial()) {
    post_ = std::make_unique<PostProcess>();
    cameras_.reserve(16);
    blended_.reserve(256);
    opaque_.reserve(1024);
    casters_.reserve(1024);
    glass_.reserve(256);
    layers_.reserve(8);
}

// Needs the renderer's GL context current. The target goes before post_, since DeleteTarget still
// calls post_->Forget.
Renderer::~Renderer() {
    GpuGarbage::Collect(context_);
    DeleteTarget();
    post_.reset();
    shadow_.reset();
}

void Renderer::DeleteTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColorRb_) glDeleteRenderbuffers(1, &msColorRb_);
    if (msDepthRb_) glDeleteRenderbuffers(1, &msDepthRb_);
    fbo_ = colorTex_ = depthRb_ = msFbo_ = msColorRb_ = msDepthRb_ = 0;
    // Its picture shares the depth buffer just deleted.
    if (post_) post_->Forget();
}

// Clamps to 1..GL_MAX_SAMPLES: with a limit of 4, asking for 8 gives 4 and asking for 0 gives 1.
// Nothing is rebuilt here; the next Render passes the count on to EnsureTarget.
void Renderer::SetSamples(int samples) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
    if (samples == samples_) return;
    samples_ = samples;
}

// Returns at once if the target already fits. A new size keeps the GL names and replaces their
// storage; a new sample count deletes everything first, so going from 4 samples to 1 leaves no
// multisampled buffers behind. Sizes below 1 become 1, as a framebuffer without area is not
// complete.
void Renderer::EnsureTarget(int width, int height, int samples) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo_ && width == width_ && height == height_ && samples == targetSamples_) return;
    if (samples != targetSamples_) DeleteTarget();
    targetSamples_ = samples;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    width_ = width;
    height_ = height;
    if (samples > 1) {
        // Drawn multisampled, then resolved into the single-sample target that is read and presented.
        if (!msFbo_) {
            glGenFramebuffers(1, &msFbo_);
            glGenRenderbuffers(1, &msColorRb_);
            glGenRenderbuffers(1, &msDepthRb_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msColorRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepthRb_);
        // The same depth format as depthRb_ below: the blit in Finish that copies depth and
        // stencil needs matching formats.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorRb_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepthRb_);
        TW_ASSERT(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    TW_ASSERT(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
}

// Layers draw in the order they were added, and adding one twice has no effect. The list holds
// bare pointers, so a layer has to be removed before it is destroyed.
void Renderer::AddLayer(RenderLayer* layer) {
    if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void Renderer::RemoveLayer(RenderLayer* layer) {
    std::erase(layers_, layer);
}

// Needs cameras_ filled. The first camera with an active layer decides for the whole frame;
// without one the defaults stand. A shadow_ not yet created counts as supported, because Render
// creates it only once shadows are wanted.
void Renderer::ResolveFeatures() {
    features_ = {};
    for (const Camera* camera : cameras_) {
        const PostProcessLayer* layer = camera->GetNode()->GetComponentInParent<PostProcessLayer>();
        if (!layer || !layer->IsActiveAndEnabled()) continue;
        features_.antiAliasing = layer->AntiAliasing;
        features_.highQuality = layer->Quality == PostProcessLayer::QualityLevel::High;
        features_.shadows = features_.bloom = features_.highQuality;
        break;
    }
    // What the driver cannot do is left out; the picture is still whole.
    features_.shadows = features_.shadows && (!shadow_ || shadow_->Supported());
    features_.bloom = features_.bloom && post_->Supported();
}

const LitProgram& Renderer::Lit(bool high) {
    std::unique_ptr<LitProgram>& lit = high ? litHigh_ : litLow_;
    if (!lit) lit = std::make_unique<LitProgram>(high);
    return *lit;
}

void Renderer::Render(World& world) {
    GpuGarbage::Collect(context_);
    stats_ = {};
    PrepareInterpolation(world);
    Camera::AllCameras(world, cameras_);
    ResolveFeatures();
    lit_ = &Lit(features_.highQuality);
    if (features_.shadows && !shadow_) shadow_ = std::make_unique<ShadowMap>();
    EnsureTarget(Screen::Width(), Screen::Height(), features_.antiAliasing ? samples_ : 1);
    const uint32_t drawFbo = targetSamples_ > 1 ? msFbo_ : fbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the write masks, so state left by earlier drawing is
    // undone before the whole target is cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Nothing drawn yet: black, and no glow.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glowDrawn_ = meshDrawn_ = false;
    for (Camera* camera : cameras_) {
        const glm::ivec4 r = camera->PixelRect();
        if (r.z <= 0 || r.w <= 0) continue;
        ++stats_.cameras;
        camera_ = camera;
        // Set before CollectDraws, whose InView test reads it.
        viewProjection_ = camera->ViewProjectionMatrix();
        CollectDraws(world, *camera);
        DrawShadows(*camera);
        // Bound again, with the viewport, because the shadow pass draws into a target of its own.
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        glViewport(r.x, r.y, r.z, r.w);
        glScissor(r.x, r.y, r.z, r.w);
        // The viewport does not limit glClear; the scissor box does, and keeps one camera's clear
        // off the rest of the picture.
        glEnable(GL_SCISSOR_TEST);
        if (camera->Clear == Camera::ClearMode::SolidColor) {
            // The background's alpha is the glow channel: none.
            const glm::vec4& c = camera->BackgroundColor;
            glClearColor(c.r, c.g, c.b, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera->Clear == Camera::ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        DrawCameraMeshes(*camera);
        // The layers paint colour only: the glow under them stays the meshes'.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        for (size_t i = 0; i < layers_.size(); ++i)
            layers_[i]->DrawCamera(*this, world, *camera);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
    }
    camera_ = nullptr;
    glBindVertexArray(0);
    Finish();
    // Overlays come after Finish, so bloom and the edge filter do not touch them.
    glBindFramebuffer(GL_FRAMEBUFFER, PictureFramebuffer());
    glViewport(0, 0, width_, height_);
    for (size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->DrawOverlay(*this, world);
    glBindVertexArray(0);
}

// Decides where the picture ends up: the window, the post-processing framebuffer, or the target
// itself if no pass is needed. With 4 samples and no glow the resolve can go straight to the
// window; with glow it stops in fbo_, because the bloom pass takes colorTex_ and depthRb_. With 1
// sample, anti-aliasing on and a mesh drawn, the edge filter runs instead.
void Renderer::Finish() {
    pictureFbo_ = 0;
    pictureInWindow_ = false;
    const bool bloom = features_.bloom && glowDrawn_;
    // Only meshes have stair-steps to smooth: a frame without one skips the filter.
    const bool edges = features_.antiAliasing && targetSamples_ <= 1 && meshDrawn_ && post_->Supported();
    // The window's framebuffer has no depth: what draws there last needs none (the resolve, the
    // post-processing, the overlays). A frame with neither stays in the target: Present's copy of a
    // same-sized picture is a plain memory copy in drivers, cheaper than a pass.
    const bool intoWindow = intoWindow_ && post_->Supported();
    if (targetSamples_ > 1) {
        const bool resolveIntoWindow = intoWindow && !bloom;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveIntoWindow ? 0 : fbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                          resolveIntoWindow
                              ? GL_COLOR_BUFFER_BIT
                              : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                          GL_NEAREST);
        // Nothing is left to do: bloom is off here, and the edge filter is for a target of one
        // sample.
        if (resolveIntoWindow) {
            pictureInWindow_ = true;
            return;
        }
    }
    if (!bloom && !edges) return;
    post_->Run(colorTex_, depthRb_, width_, height_, bloom, edges, intoWindow);
    // Asked again after Run, in case support turned out to be lacking there: the picture then
    // stays in the target.
    if (!post_->Supported()) return;
    pictureInWindow_ = intoWindow;
    if (!intoWindow) pictureFbo_ = post_->Framebuffer();
    stats_.bloom = bloom;
    stats_.edgeFilter = edges;
}

void Renderer::PrepareInterpolation(World& world) {
    const Clock& clock = world.Time();
    const double sinceStep = clock.Time() - clock.FixedTime();
    RenderInterpolation::Prepare(world, static_cast<float>(sinceStep / clock.FixedDeltaTime()));
}

// Condenses what Render would draw into one number, which RenderSystem compares with that of the
// last drawn frame. Anything new that changes the picture has to be added here, or a changed frame
// can be skipped. Changed texture contents are noticed apart from this, through
// Texture::ContentGeneration.
uint64_t Renderer::Signature(World& world) {
    FrameSignature s;
    PrepareInterpolation(world);
    Camera::AllCameras(world, cameras_);
    ResolveFeatures();
    s.Add(glm::ivec3(Screen::Width(), Screen::Height(), samples_));
    s.Add(features_);
    for (const Camera* camera : cameras_) {
        s.Add(camera->PixelRect());
        s.AddFloats(camera->ViewProjectionMatrix());
        s.Add(camera->BackgroundColor);
        s.Add(camera->Clear);
        s.Add(camera->CullingMask);
        for (RenderLayer* layer : layers_)
            layer->AddToSignature(s, world, camera);
    }
    for (MeshRenderer* r : MeshRenderer::Live()) {
        if (r->GetWorld() != &world) continue;
        const Node& node = *r->GetNode();
        s.Add(node.Layer());
        // The interpolated matrix, not the node's own: between fixed steps the picture can change
        // while the node stands still.
        s.AddFloats(RenderInterpolation::DrawMatrix(node));
        s.Add(r->SharedMesh().get());
        const Material& m = *r->SharedMaterial();
        s.Add(m.Shader);
        s.Add(m.Transparent);
        for (int id :
             {Material::ColorId, Material::AccentColorId, Material::LevelColorId, Material::RegionId,
              Material::LightEffectId, Material::MetallicId, Material::SmoothnessId, Material::EmissionId})
            s.Add(r->EffectiveColor(id));
    }
    for (RenderLayer* layer : layers_)
        layer->AddToSignature(s, world, nullptr);
    return s.Value();
}

// Sorts the live mesh renderers into the camera's lists. Solid meshes go to casters_ before the
// view test and to opaque_ after it; blended ones are listed only when in view. The pointers are
// borrowed, so the lists are good only while this camera is drawn.
void Renderer::CollectDraws(World& world, const Camera& camera) {
    opaque_.clear();
    blended_.clear();
    casters_.clear();
    glass_.clear();
    const glm::mat4 view = camera.ViewMatrix();
    for (MeshRenderer* r : MeshRenderer::Live()) {
        Node* node = r->GetNode();
        // Layers count modulo 32: layer 5 tests the mask's bit of value 32, and layer 33 wraps to
        // the bit of value 2.
        if (r->GetWorld() != &world || !(camera.CullingMask & (1u << (node->Layer() & 31)))) continue;
        const glm::mat4 model = RenderInterpolation::DrawMatrix(*node);
        const bool blended = r->SharedMaterial()->DrawsBlended();
        // Glass lets the light through; everything solid casts, in view or not (its shadow may be).
        const Mesh* mesh = r->SharedMesh().get();
        if (!blended && features_.shadows && mesh && !mesh->Indices().empty())
            casters_.push_back({mesh, model});
        if (!InView(*r, model)) continue;
        if (blended) {
            // Depth is the view-space z of the node's origin, greater being farther in this
            // left-handed view; one value stands for the whole mesh.
            const glm::vec4 centre = view * model[3];
            blended_.push_back({r, model, centre.z});
            if (features_.shadows) glass_.push_back({mesh, model});
            continue;
        }
        opaque_.push_back({r, model});
    }
}

// Leaves shadowsOn_ false unless the map was fitted and drawn for this camera, so an earlier
// camera's map is not applied to it. When features_.shadows is set, shadow_ exists, as Render
// creates it first.
void Renderer::DrawShadows(const Camera& camera) {
    shadowsOn_ = false;
    if (!features_.shadows || casters_.empty()) return;
    if (!shadow_->Fit(camera, kLightDir, casters_, glass_, kShadowMapSize)) return;
    stats_.shadowDraws += shadow_->Draw(casters_, [this](const Mesh& mesh) { BindMesh(mesh); });
    shadowsOn_ = shadow_->Supported();
}

// Solid meshes come first and write depth; blended ones are then tested against it. Uniforms that
// hold for the whole camera are set here, those of one mesh in DrawMesh.
void Renderer::DrawCameraMeshes(const Camera& camera) {
    if (opaque_.empty() && blended_.empty()) return;
    lit_->Use();
    const LitProgram::Uniforms& u = lit_->U();
    GlProgram::Set(u.viewProj, viewProjection_);
    GlProgram::Set(u.lightDir, kLightDir);
    GlProgram::Set(u.eye, camera.GetNode()->Position());
    GlProgram::Set(u.shadows, shadowsOn_ ? 1 : 0);
    GlProgram::Set(u.shadowMap, kShadowUnit);
    if (shadowsOn_) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadow_->Texture());
        glActiveTexture(GL_TEXTURE0);
        GlProgram::Set(u.shadowMatrix, shadow_->TextureMatrix());
        GlProgram::Set(u.shadowTexel, glm::vec2(1.0f / static_cast<float>(shadow_->Size())));
        // One and a half texels in world units, so the offset follows the map's scale: a texel of
        // 0.02 gives 0.03.
        GlProgram::Set(u.normalOffset, shadow_->TexelWorldSize() * 1.5f);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const OpaqueDraw& d : opaque_)
        DrawMesh(*d.renderer, d.model, false);
    if (blended_.empty()) return;
    // Far to near; insertion order breaks ties. Sorted in place: std::stable_sort would allocate.
    for (size_t i = 1; i < blended_.size(); ++i)
        for (size_t j = i; j > 0 && blended_[j].depth > blended_[j - 1].depth; --j)
            std::swap(blended_[j], blended_[j - 1]);
    glEnable(GL_BLEND);
    // Colour by coverage; the glow channel gains the surface's glow times its coverage (second output).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC1_ALPHA, GL_ONE);
    // Blended surfaces must not hide one another by depth, yet still vanish behind solid ones.
    glDepthMask(GL_FALSE);
    for (const BlendedDraw& d : blended_)
        DrawMesh(*d.renderer, d.model, true);
    // Back on, because with the mask off the next camera's depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The frustum of viewProjection_ * model lies in the mesh's own space, so the bounds are tested
// without being transformed. A mesh that is missing or has no indices is out of view but not
// counted as culled.
bool Renderer::InView(MeshRenderer& r, const glm::mat4& model) {
    const std::shared_ptr<const Mesh>& mesh = r.SharedMesh();
    if (!mesh || mesh->Indices().empty()) return false;
    if (ViewFrustum(viewProjection_ * model).MayShow(mesh->BoundsMin(), mesh->BoundsMax())) return true;
    ++stats_.culled;
    return false;
}

// Binds the mesh's vertex array, uploading the buffers on the first draw in this context. While
// that handle stands, the vertex data is not sent again.
void Renderer::BindMesh(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.GpuHandle();
    if (g.vao && g.context == context_) {
        glBindVertexArray(g.vao);
        return;
    }
    // First draw in this context (names of an earlier context died with it).
    g = {};
    g.context = context_;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while g.vao is bound; later
    // draws then need the vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}

// Needs lit_ in use with the camera's uniforms set. Each colour or number comes from the
// renderer's own Properties if it is there, else from the shared material.
void Renderer::DrawMesh(MeshRenderer& r, const glm::mat4& model, bool blended) {
    const std::shared_ptr<const Mesh>& meshPtr = r.SharedMesh();
    if (!meshPtr || meshPtr->Indices().empty()) return;
    const Mesh& mesh = *meshPtr;
    const Material& m = *r.SharedMaterial();
    auto color = [&](int id) {
        const auto* o = r.Properties.Find(id);
        return o ? o->value : m.GetColor(id);
    };
    const glm::vec4 base = color(Material::ColorId);
    const float emission = color(Material::EmissionId).x;
    glowDrawn_ = glowDrawn_ || emission > 0.0f;
    meshDrawn_ = true;
    const LitProgram::Uniforms& u = lit_->U();
    GlProgram::Set(u.model, model);
    // The inverse transpose keeps normals at right angles to an unevenly scaled surface: a scale
    // of (2, 1, 1) becomes (0.5, 1, 1) for normals.
    GlProgram::Set(u.normalMatrix, glm::inverseTranspose(glm::mat3(model)));
    GlProgram::Set(u.color, base);
    GlProgram::Set(u.accent, color(Material::AccentColorId));
    GlProgram::Set(u.level, color(Material::LevelColorId));
    GlProgram::Set(u.region, color(Material::RegionId));
    GlProgram::Set(u.light, color(Material::LightEffectId).x);
    GlProgram::Set(u.lit, m.Shader == Material::ShaderKind::Lit ? 1 : 0);
    GlProgram::Set(u.alpha, blended ? base.a : 1.0f);
    GlProgram::Set(u.blended, blended ? 1 : 0);
    GlProgram::Set(u.metallic, color(Material::MetallicId).x);
    GlProgram::Set(u.smoothness, color(Material::SmoothnessId).x);
    GlProgram::Set(u.emission, emission);
    // Outward faces turn clockwise on screen (the view is left-handed); a mirrored node flips that.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    BindMesh(mesh);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT, nullptr);
    CountDraw(static_cast<int>(mesh.TriangleCount()));
}

// Uploads the whole texture on first use in this context, later only its dirty rectangle, and
// leaves `unit` the active one.
void Renderer::BindTexture(const Texture& t, int unit) {
    Texture::Gpu& g = t.GpuHandle();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    const GLenum format = t.PixelFormat() == Texture::Format::Rgba8 ? GL_RGBA : GL_RED;
    const GLint internal = t.PixelFormat() == Texture::Format::Rgba8 ? GL_RGBA8 : GL_R8;
    // Rows are packed without padding; the default alignment of 4 would step 8 bytes for a
    // one-channel row of 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!g.name || g.context != context_) {
        g.name = 0;
        g.context = context_;
        glGenTextures(1, &g.name);
        glBindTexture(GL_TEXTURE_2D, g.name);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, t.Width(), t.Height(), 0, format, GL_UNSIGNED_BYTE,
                     t.Pixels());
        g.dirtyX0 = g.dirtyX1 = 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, g.name);
        if (g.dirtyX0 < g.dirtyX1) {
            // Makes GL step a whole texture row between the rectangle's rows. The source starts at
            // its corner: in a four-byte format 100 wide, the corner (10, 2) is (2 * 100 + 10) * 4
            // = 840 bytes in.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.Width());
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.dirtyX0, g.dirtyY0, g.dirtyX1 - g.dirtyX0,
                            g.dirtyY1 - g.dirtyY0, format, GL_UNSIGNED_BYTE,
                            t.Pixels() + (static_cast<size_t>(g.dirtyY0) * static_cast<size_t>(t.Width()) +
                                          static_cast<size_t>(g.dirtyX0)) *
                                             static_cast<size_t>(t.BytesPerPixel()));
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            g.dirtyX0 = g.dirtyX1 = 0;
        }
    }
    // Set on each bind, so a change of Smooth or Repeat takes effect without a new upload. Neither
    // filter uses mipmaps, as only level 0 is filled.
    const GLint filter = t.Smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = t.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Copies the picture to the window unless Finish already put it there, smoothing it when the sizes
// differ. The scissor test goes off because it clips blits too.
void Renderer::Present(int drawableWidth, int drawableHeight) {
    if (pictureInWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, PictureFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    const bool same = drawableWidth == width_ && drawableHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, PictureFramebuffer());
}

// Gives RGBA rows from the top, with alpha 255. Rows are swapped in pairs: of three, 0 and 2
// change places and 1 stays.
void Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    rgba.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, PictureFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The window shows no alpha (the target's is the glow channel): neither do pictures.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    // GL rows start at the bottom; images start at the top.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(row) * y,
                         rgba.begin() + static_cast<long>(row) * (y + 1),
                         rgba.begin() + static_cast<long>(row) * (height_ - 1 - y));
}

// Here y counts from the bottom, as in GL, unlike the rows of ReadPixels. A point outside the
// picture gives all zeros, and its alpha of 0 tells it from a black pixel inside.
glm::u8vec4 Renderer::ReadPixel(int x, int y) const {
    glm::u8vec4 p(0);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return p;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, PictureFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p[0]);
    p.a = 255;
    return p;
}

}  // namespace tw
