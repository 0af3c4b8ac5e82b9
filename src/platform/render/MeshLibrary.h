#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/MeshDef.h"

namespace tw {

// Shared meshes by description: every renderer with the same description draws the same mesh. Main thread
// only.
class MeshLibrary {
public:
    // The mesh of a valid description (built on first use); null for an empty or invalid description.
    static std::shared_ptr<const Mesh> Get(const MeshDef& desc);
    // Builds without caching (tools, tests).
    static std::unique_ptr<Mesh> Build(const MeshDef& desc);
    static void Clear();
};

}  // namespace tw
