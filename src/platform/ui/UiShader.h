#pragma once

namespace tw {

// GLSL of the UI: one program for rectangles, textures, glyphs and the signed-distance shapes and icons.
struct UiShader {
    static const char* Vertex();
    static const char* Fragment();
};

}  // namespace tw
