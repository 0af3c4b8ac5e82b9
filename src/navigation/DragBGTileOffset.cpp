/*
 * Slides a tiled image sideways by rewriting its texture rectangle from the scroller's needle on
 * each update.
 */
#include "navigation/DragBGTileOffset.h"

#include "navigation/Scroller.h"
#include "platform/ui/RawImage.h"

DragBGTileOffset::DragBGTileOffset() : tw::Component(tw::TickUpdate) {}

void DragBGTileOffset::Awake() {
    _image = GetComponent<tw::RawImage>();
    if (_image) {
        // The size is read once; Update writes it back, so later changes to it do not last.
        _width = _image->UvRect.z;
        _height = _image->UvRect.w;
    }
}

void DragBGTileOffset::Update() {
    if (!Scroller || !_image) return;
    // Needle 0.25 with Sensitivity 2 starts the rectangle at x = 0.5.
    _image->UvRect = {Scroller->Needle * Sensitivity, 0.0f, _width, _height};
}

void DragBGTileOffset::Reflect(tw::TypeBuilder<DragBGTileOffset>& type) {
    type.Field("Scroller", &DragBGTileOffset::Scroller).Field("Sensitivity", &DragBGTileOffset::Sensitivity);
}

TW_REGISTER_COMPONENT(DragBGTileOffset)
