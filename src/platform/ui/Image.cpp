/*
 * Turns an image into one UiDraw::Rect call, with its shape and fill passed along as numbers.
 * Populate fits the rectangle to the texture if asked, then packs two vectors: shape holds the
 * kind, half the size and one parameter of that kind; extra holds a second parameter and the fill
 * settings.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiMesh.h"

namespace tw {

void Image::Populate(UiMesh& mesh, const glm::mat4& toWorld, const glm::vec4& multiplier, const Canvas&) {
    UiRect r = Rect().Rect();
    const Texture* tex = Sprite.texture.Get();
    if (PreserveAspect && tex && r.width > 0 && r.height > 0) {
        const float aspect = static_cast<float>(tex->Width()) / static_cast<float>(tex->Height());
        const glm::vec2 c = r.Center();
        float w = r.width, h = r.height;
        // The side that is too long for the texture gives way: a 200 x 100 rectangle with a square
        // texture becomes 100 x 100 about the same centre.
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        r = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    }
    // Taken after the aspect fit, so the shape matches the drawn rectangle rather than the node's.
    const glm::vec2 half = r.Size() * 0.5f;
    glm::vec4 shape(static_cast<float>(UiShapeKind::Solid), half.x, half.y, 0.0f);
    glm::vec4 extra(0.0f);
    switch (Sprite.shape) {
        case Sprite::Shape::Circle:
            shape.x = static_cast<float>(UiShapeKind::Circle);
            break;
        case Sprite::Shape::RoundedRect:
            shape.x = static_cast<float>(UiShapeKind::RoundedRect);
            shape.w = std::max(0.0f, Sprite.radius);
            break;
        case Sprite::Shape::Ring:
            shape.x = static_cast<float>(UiShapeKind::Ring);
            shape.w = std::clamp(Sprite.thickness, 0.01f, 1.0f);
            break;
        case Sprite::Shape::Star:
            shape.x = static_cast<float>(UiShapeKind::Star);
            shape.w = static_cast<float>(std::clamp(Sprite.points, 3, 24));
            extra.x = std::clamp(Sprite.inner, 0.05f, 1.0f);
            break;
        case Sprite::Shape::Icon:
            shape.x = static_cast<float>(UiShapeKind::Icon);
            shape.w = static_cast<float>(Sprite.icon);
            extra.x = Sprite.slashed ? 1.0f : 0.0f;
            break;
        default:
            break;
    }
    if (Type == ImageType::Filled) {
        extra.y = std::clamp(FillAmount, 0.0f, 1.0f);
        // Adding 1 keeps 0 for images that aren't filled.
        extra.z = static_cast<float>(FillMethod) + 1.0f;
        // Bit 0 is the direction and bit 1 the origin: clockwise with FillOrigin set gives 3.
        extra.w = static_cast<float>((FillClockwise ? 1 : 0) | (FillOrigin ? 2 : 0));
    }
    UiDraw::Rect(mesh, toWorld, r, {0, 0, 1, 1}, Color * multiplier, shape, extra, tex);
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("Sprite", &Image::Sprite)
        .Field("Type", &Image::Type)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillAmount", &Image::FillAmount)
        .Field("FillClockwise", &Image::FillClockwise)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("PreserveAspect", &Image::PreserveAspect);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Image)
