#pragma once
#include "core/LiveCoreObject.h"

class StateController;
class GameStats;
class SceneDirector;
class LevelMarkerCarousel;
class MaterialLightManager;

// Picks the level the carousel starts on and, once every core object has begun, boots the tutorial (first
// play) or the carousel.
class Startup : public LiveCoreObject {
public:
    tw::Ref<::SceneDirector> SceneDirector;                // authored
    tw::Ref<::LevelMarkerCarousel> LevelMarkerCarousel;    // authored: its dots take the level colours
    tw::Ref<::MaterialLightManager> MaterialLightManager;  // authored: every level's scene light on

    // 0 on the first play, else the most recently played level.
    int StartingLevel = 0;

    void PreInit() override;
    void Init() override { SetStartingLevel(); }
    void Begin() override { BootGame(); }
    // Before the carousel, which reads StartingLevel in its own Init.
    int PhasePriority() const override { return CorePriority::Startup; }

    void SetStartingLevel();
    void BootGame();

    static void Reflect(tw::TypeBuilder<Startup>& type);

private:
    bool FirstPlay() const;

    tw::Ref<::StateController> _stateController;
    tw::Ref<::GameStats> _gameStats;
};
