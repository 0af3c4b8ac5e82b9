#pragma once
#include <cstdint>

namespace tw {

// GL names of meshes and textures destroyed while no renderer may be current (a mesh freed by a scene
// unload, say). They wait here until the renderer of their context collects them on the GL thread;
// names of a context that is gone are dropped with it.
class GpuGarbage {
public:
    static void Mesh(uint64_t context, uint32_t vao, uint32_t vbo, uint32_t ebo);
    static void Texture(uint64_t context, uint32_t texture);
    // Deletes the names that belong to `context` (its GL context must be current); forgets the others.
    static void Collect(uint64_t context);
    // A serial for each renderer's context, so that handles from an earlier context are recognised.
    static uint64_t NewContextSerial();
};

}  // namespace tw
