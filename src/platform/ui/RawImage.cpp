/*
 * Draws the element's rectangle as one textured quad through UiDraw::Rect. A texture set in code
 * wins over the authored one, and Texture::White() takes over when there is neither, leaving a
 * rectangle in the plain colour.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiMesh.h"

namespace tw {

void RawImage::Populate(UiMesh& mesh, const glm::mat4& toWorld, const glm::vec4& multiplier, const Canvas&) {
    const tw::Texture* tex = CurrentTexture();
    const glm::vec4 shape(static_cast<float>(UiShapeKind::Solid), 0, 0, 0);
    UiDraw::Rect(mesh, toWorld, Rect().Rect(), UvRect, Color * multiplier, shape, glm::vec4(0),
                 tex ? tex : &tw::Texture::White());
}

void RawImage::Reflect(TypeBuilder<RawImage>& type) {
    type.Base<Graphic>().Field("Texture", &RawImage::Texture).Field("UvRect", &RawImage::UvRect);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::RawImage)
