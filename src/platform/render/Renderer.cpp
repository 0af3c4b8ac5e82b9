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
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
out vec3 v_Normal;
void main() {
    v_Normal = u_NormalMatrix * a_Normal;
    gl_Position = u_ViewProj * (u_Model * vec4(a_Position, 1.0));
}
)";

// The palette colour by region weights, lit softly: a half-Lambert key light so that no face goes black,
// plus a little sky from above. Brightness runs from about half to full.
const char* kLitFragment = R"(#version 330 core
in vec3 v_Normal;
uniform vec4 u_Color;
uniform vec4 u_Accent;
uniform vec4 u_Level;
uniform vec4 u_Region;
uniform float u_LightEffect;
uniform int u_Lit;
uniform float u_Alpha;
uniform vec3 u_LightDir;
out vec4 o_Color;
void main() {
    float total = max(u_Region.r + u_Region.g + u_Region.b, 1e-4);
    vec3 albedo = (u_Region.r * u_Color.rgb + u_Region.g * u_Accent.rgb + u_Region.b * u_Level.rgb) / total;
    vec3 n = normalize(v_Normal);
    float wrap = dot(n, u_LightDir) * 0.5 + 0.5;
    float sky = n.y * 0.5 + 0.5;
    float lighting = 0.5 + 0.38 * wrap * wrap + 0.12 * sky;
    float amount = u_Lit != 0 ? clamp(u_LightEffect, 0.0, 1.0) : 0.0;
    o_Color = vec4(albedo * mix(1.0, lighting, amount), u_Alpha);
}
)";

// Towards the light, in world space: from above, a little left and in front of the scene.
const glm::vec3 kLightDir = glm::normalize(glm::vec3(-0.35f, 0.8f, -0.5f));
}  // namespace

Renderer::Renderer() : context_(GpuGarbage::NewContextSerial()) {
    lit_ = std::make_unique<GlProgram>("lit", kLitVertex, kLitFragment);
    const GlProgram& p = *lit_;
    u_ = {p.Uniform("u_ViewProj"), p.Uniform("u_Model"),       p.Uniform("u_NormalMatrix"),
          p.Uniform("u_Color"),    p.Uniform("u_Accent"),      p.Uniform("u_Level"),
          p.Uniform("u_Region"),   p.Uniform("u_LightEffect"), p.Uniform("u_Lit"),
          p.Uniform("u_Alpha"),    p.Uniform("u_LightDir")};
    cameras_.reserve(16);
    blended_.reserve(256);
    layers_.reserve(8);
}

Renderer::~Renderer() {
    GpuGarbage::Collect(context_);
    DeleteTarget();
}

void Renderer::DeleteTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColorRb_) glDeleteRenderbuffers(1, &msColorRb_);
    if (msDepthRb_) glDeleteRenderbuffers(1, &msDepthRb_);
    fbo_ = colorTex_ = depthRb_ = msFbo_ = msColorRb_ = msDepthRb_ = 0;
}

void Renderer::SetSamples(int samples) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
    if (samples == samples_) return;
    samples_ = samples;
    DeleteTarget();  // made again at the next frame
}

void Renderer::EnsureTarget(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo_ && width == width_ && height == height_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    width_ = width;
    height_ = height;
    if (samples_ > 1) {
        // Drawn multisampled, then resolved into the single-sample target that is read and presented.
        if (!msFbo_) {
            glGenFramebuffers(1, &msFbo_);
            glGenRenderbuffers(1, &msColorRb_);
            glGenRenderbuffers(1, &msDepthRb_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msColorRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepthRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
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

void Renderer::AddLayer(RenderLayer* layer) {
    if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void Renderer::RemoveLayer(RenderLayer* layer) {
    std::erase(layers_, layer);
}

void Renderer::Render(World& world) {
    GpuGarbage::Collect(context_);
    EnsureTarget(Screen::Width(), Screen::Height());
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Nothing drawn yet: transparent black, whatever the cameras do.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    PrepareInterpolation(world);
    Camera::AllCameras(world, cameras_);
    for (Camera* camera : cameras_) {
        const glm::ivec4 r = camera->PixelRect();
        if (r.z <= 0 || r.w <= 0) continue;
        ++stats_.cameras;
        camera_ = camera;
        viewProjection_ = camera->ViewProjectionMatrix();
        glViewport(r.x, r.y, r.z, r.w);
        glScissor(r.x, r.y, r.z, r.w);
        glEnable(GL_SCISSOR_TEST);
        if (camera->Clear == Camera::ClearMode::SolidColor) {
            // The background keeps alpha 0: it is "nothing drawn" for screenshots.
            const glm::vec4& c = camera->BackgroundColor;
            glClearColor(c.r, c.g, c.b, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera->Clear == Camera::ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        DrawCameraMeshes(world, *camera);
        for (size_t i = 0; i < layers_.size(); ++i)
            layers_[i]->DrawCamera(*this, world, *camera);
        glDisable(GL_SCISSOR_TEST);
    }
    camera_ = nullptr;
    glViewport(0, 0, width_, height_);
    for (size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->DrawOverlay(*this, world);
    glBindVertexArray(0);
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
}

void Renderer::PrepareInterpolation(World& world) {
    const Clock& clock = world.Time();
    const double sinceStep = clock.Time() - clock.FixedTime();
    RenderInterpolation::Prepare(world, static_cast<float>(sinceStep / clock.FixedDeltaTime()));
}

uint64_t Renderer::Signature(World& world) {
    FrameSignature s;
    s.Add(glm::ivec3(Screen::Width(), Screen::Height(), samples_));
    PrepareInterpolation(world);
    Camera::AllCameras(world, cameras_);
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
        s.Add(node.Layer);
        s.AddFloats(RenderInterpolation::DrawMatrix(node));
        s.Add(r->SharedMesh().get());
        const Material& m = *r->SharedMaterial();
        s.Add(m.Shader);
        s.Add(m.Transparent);
        for (int id : {Material::ColorId, Material::AccentColorId, Material::LevelColorId, Material::RegionId,
                       Material::LightEffectId})
            s.Add(r->EffectiveColor(id));
    }
    for (RenderLayer* layer : layers_)
        layer->AddToSignature(s, world, nullptr);
    return s.Value();
}

void Renderer::DrawCameraMeshes(World& world, const Camera& camera) {
    const auto& all = MeshRenderer::Live();
    if (all.empty()) return;
    lit_->Use();
    GlProgram::Set(u_.viewProj, viewProjection_);
    GlProgram::Set(u_.lightDir, kLightDir);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    const glm::mat4 view = camera.ViewMatrix();
    blended_.clear();
    for (MeshRenderer* r : all) {
        Node* node = r->GetNode();
        if (r->GetWorld() != &world || !(camera.CullingMask & (1u << (node->Layer & 31)))) continue;
        const glm::mat4 model = RenderInterpolation::DrawMatrix(*node);
        if (!InView(*r, model)) continue;
        if (r->SharedMaterial()->DrawsBlended()) {
            const glm::vec4 centre = view * model[3];
            blended_.push_back({r, model, centre.z});
            continue;
        }
        DrawMesh(*r, model, false);
    }
    if (blended_.empty()) return;
    // Far to near; insertion order breaks ties. Sorted in place: std::stable_sort would allocate.
    for (size_t i = 1; i < blended_.size(); ++i)
        for (size_t j = i; j > 0 && blended_[j].depth > blended_[j - 1].depth; --j)
            std::swap(blended_[j], blended_[j - 1]);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const BlendedDraw& d : blended_)
        DrawMesh(*d.renderer, d.model, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool Renderer::InView(MeshRenderer& r, const glm::mat4& model) {
    const std::shared_ptr<const Mesh>& mesh = r.SharedMesh();
    if (!mesh || mesh->Indices().empty()) return false;
    if (ViewFrustum(viewProjection_ * model).MayShow(mesh->BoundsMin(), mesh->BoundsMax())) return true;
    ++stats_.culled;
    return false;
}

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
    GlProgram::Set(u_.model, model);
    GlProgram::Set(u_.normalMatrix, glm::inverseTranspose(glm::mat3(model)));
    GlProgram::Set(u_.color, base);
    GlProgram::Set(u_.accent, color(Material::AccentColorId));
    GlProgram::Set(u_.level, color(Material::LevelColorId));
    GlProgram::Set(u_.region, color(Material::RegionId));
    GlProgram::Set(u_.light, color(Material::LightEffectId).x);
    GlProgram::Set(u_.lit, m.Shader == Material::ShaderKind::Lit ? 1 : 0);
    GlProgram::Set(u_.alpha, blended ? base.a : 1.0f);
    // Outward faces turn clockwise on screen (the view is left-handed); a mirrored node flips that.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    BindMesh(mesh);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT, nullptr);
    CountDraw(static_cast<int>(mesh.TriangleCount()));
}

void Renderer::BindTexture(const Texture& t, int unit) {
    Texture::Gpu& g = t.GpuHandle();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    const GLenum format = t.PixelFormat() == Texture::Format::Rgba8 ? GL_RGBA : GL_RED;
    const GLint internal = t.PixelFormat() == Texture::Format::Rgba8 ? GL_RGBA8 : GL_R8;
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
    const GLint filter = t.Smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = t.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Renderer::Present(int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    const bool same = drawableWidth == width_ && drawableHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    rgba.resize(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; images start at the top.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(row) * y,
                         rgba.begin() + static_cast<long>(row) * (y + 1),
                         rgba.begin() + static_cast<long>(row) * (height_ - 1 - y));
}

glm::u8vec4 Renderer::ReadPixel(int x, int y) const {
    glm::u8vec4 p(0);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return p;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p[0]);
    return p;
}

}  // namespace tw
