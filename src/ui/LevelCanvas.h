#pragma once
#include "ui/UICanvas.h"

// The panel of one level; LevelCanvasManager makes one per level from a template.
class LevelCanvas : public BrassOwl::MenuUI::UICanvas {
public:
    static void Reflect(tw::TypeBuilder<LevelCanvas>& type);
};
