#pragma once
#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace tw {

class Texture;
class UiMesh;

// Quad helpers shared by the UI elements.
class UiDraw {
public:
    // A rectangle of the element's local space. `uvRect` is x, y, width, height in texture space with
    // the origin at the image's bottom left (textures are stored top row first; this turns them over).
    static void Rect(UiMesh& mesh, const glm::mat4& toWorld, const UiRect& rect, const glm::vec4& uvRect,
                     const glm::vec4& color, const glm::vec4& shape, const glm::vec4& extra,
                     const Texture* texture);
    static glm::u8vec4 ToBytes(const glm::vec4& color);
};

}  // namespace tw
