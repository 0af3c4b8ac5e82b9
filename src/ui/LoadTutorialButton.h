#pragma once
#include "ui/UIButton.h"

class SceneDirector;

// Plays the tutorial again from the settings.
class LoadTutorialButton : public UIButton {
public:
    tw::Ref<::SceneDirector> SceneDirector;  // authored, else the loaded scenes' one

    void Init() override;
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<LoadTutorialButton>& type);
};
