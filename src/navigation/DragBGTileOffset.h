#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RawImage;
}
class Scroller;

// Scrolls a tiled background with the needle: the raw image's texture rectangle starts at
// x = Needle × Sensitivity (in texture widths) and keeps the size it was created with.
class DragBGTileOffset : public tw::Component {
public:
    DragBGTileOffset();

    tw::Ref<::Scroller> Scroller;  // authored
    float Sensitivity = 1.0f;      // authored: texture widths over the whole row

    static void Reflect(tw::TypeBuilder<DragBGTileOffset>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    tw::Ref<tw::RawImage> _image;
    float _width = 1.0f, _height = 1.0f;
};
