/*
 * Registers a UICanvas subtype that adds no fields or behaviour.
 */
#include "ui/LevelCanvas.h"

void LevelCanvas::Reflect(tw::TypeBuilder<LevelCanvas>& type) {
    type.Base<BrassOwl::MenuUI::UICanvas>();
}

TW_REGISTER_COMPONENT(LevelCanvas)
