#pragma once
#include <span>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace tw {

// A coloured rectangle, texture or vector shape (Sprite). Filled images show a part of themselves:
// horizontally, vertically or radially (clockwise from the top), FillAmount 0..1.
class Image : public Graphic {
public:
    enum class ImageType { Simple = 0, Filled = 1 };
    enum class Fill { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    tw::Sprite Sprite;
    ImageType Type = ImageType::Simple;
    Fill FillMethod = Fill::Radial360;
    float FillAmount = 1.0f;
    bool FillClockwise = true;
    // Horizontal: from the left (0) or right (1); vertical: from the bottom (0) or top (1).
    int FillOrigin = 0;
    bool PreserveAspect = false;

    void Populate(UiMesh& mesh, const glm::mat4& toWorld, const glm::vec4& color,
                  const Canvas& canvas) override;

    static void Reflect(TypeBuilder<Image>& type);
};

inline std::span<const EnumName<Image::ImageType>> EnumNamesOf(Image::ImageType) {
    static constexpr EnumName<Image::ImageType> names[] = {{Image::ImageType::Simple, "Simple"},
                                                           {Image::ImageType::Filled, "Filled"}};
    return names;
}
inline std::span<const EnumName<Image::Fill>> EnumNamesOf(Image::Fill) {
    static constexpr EnumName<Image::Fill> names[] = {{Image::Fill::Horizontal, "Horizontal"},
                                                      {Image::Fill::Vertical, "Vertical"},
                                                      {Image::Fill::Radial360, "Radial360"}};
    return names;
}

}  // namespace tw
