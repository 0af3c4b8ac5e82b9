#pragma once
#include "ui/UICanvas.h"

// The panel of one level; LevelCanvasManager makes one per level from a template. Shown and hidden as
// every panel is, by its canvas controller.
class LevelCanvas : public BrassOwl::MenuUI::UICanvas {
public:
    static void Reflect(tw::TypeBuilder<LevelCanvas>& type);
};
