/*
 * Decides where the game starts. PreInit caches the hub's references, Init uses them to choose the
 * starting level, and Begin colours the markers, applies the lights and boots one of two modes.
 * Without a hub the caches stay empty, which counts as not being the first play.
 */
#include "core/Startup.h"

#include "core/GameCore.h"
#include "core/SceneDirector.h"
#include "navigation/LevelMarkerCarousel.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"
#include "theming/MaterialLightManager.h"

void Startup::PreInit() {
    if (!GameCore) return;
    _stateController = GameCore->StateController;
    _gameStats = GameCore->GameStats;
}

// Any missing link in the chain gives false, so absent stats lead to the main game.
bool Startup::FirstPlay() const {
    const ::GameStats* stats = _gameStats.Get();
    return stats && stats->GameStatsData && stats->GameStatsData->FirstPlay;
}

void Startup::SetStartingLevel() {
    StartingLevel = FirstPlay() ? 0 : BrassOwl::SaveLoad::SaveLoadManager::GetMostRecentLevel();
}

void Startup::BootGame() {
    if (LevelMarkerCarousel) LevelMarkerCarousel->ApplyColors();
    if (MaterialLightManager) MaterialLightManager->ApplySceneLights();
    if (!SceneDirector) {
        tw::Log::Error("<color=red>Assign SceneDirector</color>");
        return;
    }
    // Development mode skips only the tutorial: on a first play StartingLevel is still 0.
    const bool development = GameCore && GameCore->Mode == GameCore::RunMode::Development;
    if (FirstPlay() && !development)
        SceneDirector->BootTutorial();
    else
        SceneDirector->BootMainGame();
}

void Startup::Reflect(tw::TypeBuilder<Startup>& type) {
    type.Base<LiveCoreObject>()
        .Field("SceneDirector", &Startup::SceneDirector)
        .Required()
        .Field("LevelMarkerCarousel", &Startup::LevelMarkerCarousel)
        .Field("MaterialLightManager", &Startup::MaterialLightManager);
}

TW_REGISTER_COMPONENT(Startup)
