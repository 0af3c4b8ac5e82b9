/*
 * A press asks for the cloud save, and the answer comes back to Loaded through a callback. Loaded
 * parses the text into a stats record, puts it in place of the current one and saves it, then
 * unloads the scenes and loads scene 0. The record has to be in place before that load, because
 * the game boots on it.
 */
#include "ui/PullCloudData.h"

#include <memory>

#include "core/GameCore.h"
#include "persistence/CloudSaveManager.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasRenderer.h"

using BrassOwl::SaveLoad::CloudSaveManager;
using BrassOwl::SaveLoad::SaveLoadManager;

void PullCloudData::Init() {
    UIButton::Init();
    // Read once here, so a cloud load that succeeds later does not grey the button out.
    _enabled = !SaveLoadManager::CloudSaveDidLoad;
    if (tw::CanvasRenderer* label = _text.Get())
        label->SetAlpha(SaveLoadManager::CloudSaveDidLoad ? 0.5f : 1.0f);
}

void PullCloudData::DoThing() {
    if (!_enabled) return;
    // The callback holds a Ref instead of the bare pointer, so an answer that arrives after the
    // button has gone is dropped.
    tw::Ref<PullCloudData> self(this);
    CloudSaveManager::LoadCloudData([self](bool success) {
        if (PullCloudData* button = self.Get()) button->Loaded(success);
    });
}

void PullCloudData::Loaded(bool success) {
    if (!success) return;
    const std::optional<std::string>& text = CloudSaveManager::SaveString();
    // Missing text and text that does not parse both end as an empty record, and the current
    // progress is left untouched.
    std::optional<GameStatsData> record = text ? GameStatsData::FromJson(*text) : std::nullopt;
    if (!record) {
        tw::Log::Warning("The cloud copy could not be read; the progress on this machine stays");
        return;
    }
    if (GameCore)
        if (GameStats* stats = GameCore->GameStats.Get()) {
            stats->SetStats(std::make_shared<GameStatsData>(std::move(*record)));
            stats->Save();
        }
    // The game's first scene alone: every scene goes, and the core scene boots again on the new record.
    tw::SceneLoading* loading = tw::SceneLoading::Current();
    tw::World* world = GetWorld();
    if (!loading || !world) return;
    // The persistent scene and scenes with a negative build index are kept.
    for (const auto& scene : world->Scenes())
        if (scene.get() != &world->PersistentScene() && scene->BuildIndex >= 0)
            loading->UnloadSceneAsync(scene->BuildIndex);
    loading->LoadSceneAsync(0);
}

void PullCloudData::Reflect(tw::TypeBuilder<PullCloudData>& type) {
    type.Base<UIButton>().Field("_text", &PullCloudData::_text);
}

TW_REGISTER_COMPONENT(PullCloudData)
