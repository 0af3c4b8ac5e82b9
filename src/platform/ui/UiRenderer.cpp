/*
 * Turns a world's canvases and lines into quads in one shared mesh and draws them with a single
 * shader program. A pass runs Gather, which makes sure the layout is done for the frame, empties
 * the mesh and walks the node trees, and then Flush, which uploads the vertices, draws batch by
 * batch and empties the mesh again. AddToSignature runs the same Gather but feeds the result to a
 * signature instead of drawing it. The passes share the mesh and the canvas list, so one must
 * finish before the next begins.
 */
#include "platform/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/UiShader.h"

namespace tw {

UiRenderer::UiRenderer(Renderer& renderer) : renderer_(renderer) {
    program_ = std::make_unique<GlProgram>("ui", UiShader::Vertex(), UiShader::Fragment());
    uViewProj_ = program_->Uniform("u_ViewProj");
    uTexture_ = program_->Uniform("u_Texture");
    uAtlas_ = program_->Uniform("u_Atlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the bound vertex array, so Flush gets it back by
    // binding vao_ alone. This must stay after the vertex array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attr = [&](GLuint index, GLint count, GLenum type, GLboolean normalised, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, type, normalised, stride, reinterpret_cast<void*>(offset));
    };
    attr(0, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
    attr(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
    // Normalised, so a byte of 255 reaches the shader as 1.0; the other attributes are plain
    // floats.
    attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
    attr(4, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shape));
    attr(5, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, extra));
    glBindVertexArray(0);
    mesh_.vertices.reserve(4096);
    mesh_.batches.reserve(64);
    canvases_.reserve(32);
    renderer_.AddLayer(this);
}

UiRenderer::~UiRenderer() {
    renderer_.RemoveLayer(this);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void UiRenderer::EnsureLayout(const World& world) {
    const uint64_t frame = world.Time().FrameCount();
    // Reset on a new frame number only, so the count sums the camera passes and the overlay pass
    // of one frame.
    if (frame != countedFrame_) {
        countedFrame_ = frame;
        quadsDrawn_ = 0;
    }
    // The world is part of the key: a second world gathered in the same frame still gets its own
    // layout.
    if (laidOutFrame_ == frame && laidOutWorld_ == &world) return;
    laidOutFrame_ = frame;
    laidOutWorld_ = &world;
    Canvas::LayoutAll(world);
}

void UiRenderer::Collect(Node& node, const Canvas& canvas, float alpha, bool isRoot) {
    if (!node.ActiveSelf()) return;
    // A disabled nested canvas hides its whole subtree. The root is exempt because Gather has
    // already tested it.
    if (!isRoot)
        if (const Canvas* nested = node.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group that ignores
    // its parents starts again from 1 and gives 0.5.
    if (const CanvasGroup* g = node.GetComponent<CanvasGroup>(); g && g->Enabled())
        alpha = (g->IgnoreParentGroups ? 1.0f : alpha) * g->Alpha;
    if (alpha <= 0.0f) return;
    const glm::mat4* toWorld = nullptr;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* r = dynamic_cast<CanvasRenderer*>(node.ComponentAt(i));
        if (!r || !r->IsActiveAndEnabled()) continue;
        // Fetched at the first active renderer, so nodes that draw nothing never ask for their
        // matrix.
        if (!toWorld) toWorld = &node.LocalToWorld();
        r->Populate(mesh_, *toWorld, r->Tint * glm::vec4(1.0f, 1.0f, 1.0f, alpha * r->Alpha), canvas);
    }
    // Children come after their parent's own renderers and in index order. Flush writes no depth,
    // so this order alone decides which quad covers another.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        Collect(*node.Child(i), canvas, alpha, false);
}

void UiRenderer::Flush(Renderer& renderer, const glm::mat4& viewProjection) {
    if (mesh_.vertices.empty()) return;
    const size_t quads = mesh_.QuadCount();
    quadsDrawn_ += quads;
    program_->Use();
    GlProgram::Set(uViewProj_, viewProjection);
    GlProgram::Set(uTexture_, 0);
    GlProgram::Set(uAtlas_, 1);
    renderer.BindTexture(GlyphAtlas::Instance().Page(), 1);
    glBindVertexArray(vao_);
    // Unlike the element buffer, this binding is not part of the vertex array, and the upload
    // below needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.vertices.size() * sizeof(UiVertex)),
                 mesh_.vertices.data(), GL_STREAM_DRAW);
    // The indices depend only on the number of quads, so they are rebuilt only when a mesh
    // outgrows the buffer. A first mesh of 600 quads goes 256, 512, 1024.
    if (quads > indexQuads_) {
        // Two triangles per quad, the same pattern for every quad; grown by doubling.
        size_t n = indexQuads_ ? indexQuads_ : 256;
        while (n < quads)
            n *= 2;
        std::vector<uint32_t> indices(n * 6);
        for (uint32_t q = 0; q < n; ++q) {
            const uint32_t v = q * 4;
            // Corners a, b, c, d become triangles abc and acd; quad 1 gives 4, 5, 6 and 4, 6, 7.
            const uint32_t tri[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(tri, tri + 6, indices.begin() + q * 6);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        indexQuads_ = n;
    }
    // A quad that its node mirrors or turns away from the camera still has to show.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 leaves 0.75,
    // where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const UiMesh::Batch& b : mesh_.batches) {
        if (b.depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        renderer.BindTexture(b.texture ? *b.texture : Texture::White(), 0);
        // The last argument is a byte offset into the index buffer: a batch starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        renderer.CountDraw(static_cast<int>(b.quadCount * 2));
    }
    // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    mesh_.Clear();
}

void UiRenderer::Gather(const World& world, const Camera* camera) {
    EnsureLayout(world);
    Canvas::RootCanvases(world, canvases_);
    mesh_.Clear();
    mesh_.depthTest = camera != nullptr;
    if (!camera) {
        for (Canvas* c : canvases_)
            if (c->DrawsAsOverlay() && c->IsActiveAndEnabled()) Collect(*c->GetNode(), *c, 1.0f, true);
        return;
    }
    for (Canvas* c : canvases_) {
        if (c->DrawsAsOverlay() || !c->IsActiveAndEnabled()) continue;
        // A ScreenSpaceCamera canvas belongs to one camera; other canvases show in each camera
        // whose mask has their layer's bit. Layer 5 tests bit value 32, and the & 31 keeps the
        // shift within the mask's width.
        const bool mine = c->RenderMode == Canvas::Mode::ScreenSpaceCamera
                              ? c->ActiveCamera() == camera
                              : (camera->CullingMask & (1u << (c->GetNode()->Layer() & 31))) != 0;
        if (mine) Collect(*c->GetNode(), *c, 1.0f, true);
    }
    // Lines are added after the canvases, so they blend over them wherever both pass the depth
    // test.
    for (const LineRenderer* line : LineRenderer::Live())
        if (line->GetWorld() == &world && (camera->CullingMask & (1u << (line->GetNode()->Layer() & 31))))
            line->Populate(mesh_, *camera);
}

void UiRenderer::DrawCamera(Renderer& renderer, const World& world, const Camera& camera) {
    Gather(world, &camera);
    Flush(renderer, renderer.CurrentViewProjection());
}

void UiRenderer::DrawOverlay(Renderer& renderer, const World& world) {
    Gather(world, nullptr);
    Flush(renderer, Canvas::OverlayProjection());
}

void UiRenderer::AddToSignature(FrameSignature& signature, const World& world, const Camera* camera) {
    Gather(world, camera);
    for (const UiVertex& v : mesh_.vertices) {
        signature.AddFloats(v.position);
        signature.Add(v.uv);
        signature.AddFloats(v.local);
        signature.Add(v.color);
        signature.Add(v.shape);
        signature.Add(v.extra);
    }
    for (const UiMesh::Batch& b : mesh_.batches) {
        signature.Add(b.texture);
        signature.Add(b.firstQuad);
        signature.Add(b.quadCount);
        signature.Add(b.depthTest);
    }
    // The overlay projection is not in the vertices, so without this a change of projection alone
    // would leave the signature the same.
    if (!camera) signature.AddFloats(Canvas::OverlayProjection());
    mesh_.Clear();
}

}  // namespace tw
