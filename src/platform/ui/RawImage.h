#pragma once
#include "platform/reflect/AssetRef.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace tw {

// A texture drawn through a texture rectangle (x, y, width, height; 0..1 from the bottom left). A
// rectangle larger than 1 on a repeating texture tiles it; moving x scrolls it.
class RawImage : public Graphic {
public:
    AssetRef<tw::Texture> Texture;
    glm::vec4 UvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // A texture made in code (a render, a generated pattern); it must outlive the image's use of it.
    void SetTexture(const tw::Texture* texture) { runtime_ = texture; }
    const tw::Texture* CurrentTexture() const { return runtime_ ? runtime_ : Texture.Get(); }

    void Populate(UiMesh& mesh, const glm::mat4& toWorld, const glm::vec4& color,
                  const Canvas& canvas) override;

    static void Reflect(TypeBuilder<RawImage>& type);

private:
    const tw::Texture* runtime_ = nullptr;
};

}  // namespace tw
