/*
 * Picks one of three pairs of camera framings by device class and hands it to the FocusOnLevel
 * that GameCore refers to. It does so once, in PreInit, and FocusOnLevel reads the pair whenever a
 * glide starts, so the choice must be made before the first state change.
 */
#include "navigation/AssignProps.h"

#include "core/GameCore.h"
#include "navigation/CameraFocusProperties.h"
#include "navigation/FocusOnLevel.h"
#include "platform/os/Log.h"

void AssignProps::PreInit() {
    FocusOnLevel* focus = GameCore ? GameCore->CamFocuser.Get() : nullptr;
    if (!focus) {
        tw::Log::Error("<color=red>Assign CamFocuser</color>");
        return;
    }
    // There is no default case: a device class not listed leaves the framings already set on the
    // focuser. An unassigned reference is copied as it is, and StartGlide then ignores the
    // request.
    switch (GameCore->Device) {
        case GameCore::TypeOfDevice::Iphone:
            focus->IngameProps = Iphone_Ingame;
            focus->LevelsProps = Iphone_Levels;
            break;
        case GameCore::TypeOfDevice::Ipad:
            focus->IngameProps = Ipad_Ingame;
            focus->LevelsProps = Ipad_Levels;
            break;
        case GameCore::TypeOfDevice::TallIphone:
            focus->IngameProps = TallIphone_Ingame;
            focus->LevelsProps = TallIphone_Levels;
            break;
    }
}

void AssignProps::Reflect(tw::TypeBuilder<AssignProps>& type) {
    type.Base<CoreObject>()
        .Field("TallIphone_Ingame", &AssignProps::TallIphone_Ingame)
        .Field("TallIphone_Levels", &AssignProps::TallIphone_Levels)
        .Field("Iphone_Ingame", &AssignProps::Iphone_Ingame)
        .Field("Iphone_Levels", &AssignProps::Iphone_Levels)
        .Field("Ipad_Ingame", &AssignProps::Ipad_Ingame)
        .Field("Ipad_Levels", &AssignProps::Ipad_Levels);
}

TW_REGISTER_COMPONENT(AssignProps)
