#pragma once
#include "core/CoreObject.h"

class CameraFocusProperties;

// Gives the camera glide the in-game and level-row framings made for the screen class.
class AssignProps : public CoreObject {
public:
    tw::Ref<CameraFocusProperties> TallIphone_Ingame, TallIphone_Levels;
    tw::Ref<CameraFocusProperties> Iphone_Ingame, Iphone_Levels;
    tw::Ref<CameraFocusProperties> Ipad_Ingame, Ipad_Levels;

    void PreInit() override;

    static void Reflect(tw::TypeBuilder<AssignProps>& type);
};
