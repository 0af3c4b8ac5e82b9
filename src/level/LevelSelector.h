#pragma once
#include "core/LiveCoreObject.h"

class StateController;
class FocusOnLevel;
class Scroller;
class LevelLoader;

// Drives level streaming from the carousel and the camera: while browsing, the nearest level and its
// neighbours stay loaded; once the glide into a level has passed its activation point only that level
// stays; when the player leaves it, the neighbours come back.
class LevelSelector : public LiveCoreObject {
public:
    tw::Ref<::StateController> StateController;  // authored
    tw::Ref<::FocusOnLevel> FocusOnLevel;        // authored
    tw::Ref<::Scroller> Scroller;                // authored
    tw::Ref<::LevelLoader> LevelLoader;          // authored

    void Activate() override;
    void Deactivate() override;

    void LoadTargetLevelOnly();
    void LoadTargetLevelAndCo();
    void LoadLevelAndCo(int level);
    void CheckShifted();

    static void Reflect(tw::TypeBuilder<LevelSelector>& type);
};
