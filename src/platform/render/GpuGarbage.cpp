#include "platform/render/GpuGarbage.h"

#include <epoxy/gl.h>

#include <vector>

namespace tw {

namespace {
struct Names {
    uint64_t context;
    uint32_t kind;  // 0 mesh, 1 texture
    uint32_t a, b, c;
};
// Never destroyed: meshes and textures held by other statics (the mesh cache, fonts) are freed at exit and
// queue their names here. A static queue made after such a cache would be gone by then, and their pushes
// would write into freed memory.
std::vector<Names>& Queue() {
    static auto* q = new std::vector<Names>;
    return *q;
}
uint64_t g_serial = 0;
}  // namespace

void GpuGarbage::Mesh(uint64_t context, uint32_t vao, uint32_t vbo, uint32_t ebo) {
    Queue().push_back({context, 0, vao, vbo, ebo});
}

void GpuGarbage::Texture(uint64_t context, uint32_t texture) {
    Queue().push_back({context, 1, texture, 0, 0});
}

void GpuGarbage::Collect(uint64_t context) {
    auto& q = Queue();
    if (q.empty()) return;
    for (const Names& n : q) {
        if (n.context != context) continue;
        if (n.kind == 0) {
            glDeleteVertexArrays(1, &n.a);
            glDeleteBuffers(1, &n.b);
            glDeleteBuffers(1, &n.c);
        } else {
            glDeleteTextures(1, &n.a);
        }
    }
    q.clear();
}

uint64_t GpuGarbage::NewContextSerial() {
    return ++g_serial;
}

}  // namespace tw
