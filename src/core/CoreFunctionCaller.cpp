#include "core/CoreFunctionCaller.h"

#include <algorithm>

#include "core/GameCore.h"
#include "core/LateLiveCoreObject.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace {
// Every object of type T in all loaded scenes, inactive ones included, in search order made stable by
// phase priority.
template <class T>
void Gather(const tw::World& world, tw::RefArray<T>& out) {
    std::vector<T*> found;
    world.FindObjectsOfType(found, true);
    std::stable_sort(found.begin(), found.end(),
                     [](const T* a, const T* b) { return a->PhasePriority() < b->PhasePriority(); });
    out.Assign(found.begin(), found.end());
}
}  // namespace

CoreFunctionCaller::CoreFunctionCaller() : tw::Component(tw::TickUpdate | tw::TickLateUpdate) {}

void CoreFunctionCaller::Awake() {
    // Each canvas scaler (SetCanvas1Scale, SetCanvas2Scale) classifies the screen through the hub and then
    // sets its canvas's match; until the scalers exist the hub classifies once here, so that every reader
    // of Device sees the real screen class. The loading screen's ShowSplash follows them.
    if (::GameCore* hub = GameCore.Get())
        hub->CheckDevice();
    else
        tw::Log::Error("<color=red>Assign GameCore</color>");
}

void CoreFunctionCaller::OkGo() {
    // The loading screen's ShowProcessing comes first, then GameStartup.Bootup(GameCore, OnBootLoaded)
    // signs in and loads the save. Until that boot load exists the local save is loaded without signing
    // in: completing with no record would start a new game, which saves over the player's progress.
    BrassOwl::SaveLoad::SaveLoadManager::Load(
        [self = tw::Ref<CoreFunctionCaller>(this)](std::shared_ptr<GameStatsData> record) {
            if (CoreFunctionCaller* driver = self.Get()) driver->OnBootLoaded(std::move(record));
        });
}

void CoreFunctionCaller::OnBootLoaded(std::shared_ptr<GameStatsData> record) {
    if (_discovered) {
        tw::Log::Warning(
            "CoreFunctionCaller: the boot load completed twice; the second completion is ignored");
        return;
    }
    // Before any PreInit: the phases read the record.
    if (::GameStats* stats = GameCore ? GameCore->GameStats.Get() : nullptr)
        stats->SetStats(std::move(record));
    else
        tw::Log::Error("<color=red>Assign GameStats</color>");
    Discover();
    // Without a hub the objects keep whatever hub was authored on them.
    const bool hasHub = static_cast<bool>(GameCore);
    if (!hasHub) tw::Log::Error("<color=red>Assign GameCore</color>");
    // Every object ends a phase before any object starts the next. An object destroyed meanwhile is skipped.
    tw::ForEachLive(_coreObjects, [this, hasHub](CoreObject& o) {
        if (hasHub) o.GameCore = GameCore;
        o.PreInit();
    });
    tw::ForEachLive(_coreObjects, [](CoreObject& o) { o.Init(); });
    tw::ForEachLive(_coreObjects, [](CoreObject& o) { o.Activate(); });
    tw::ForEachLive(_coreObjects, [](CoreObject& o) { o.Begin(); });
    // The loading screen's DoneLoading (the logo starts hiding) and FadeProcessingOut follow here.
}

void CoreFunctionCaller::Discover() {
    const tw::World* world = GetWorld();
    if (!world) return;
    Gather(*world, _coreObjects);
    Gather(*world, _liveCoreObjects);
    Gather(*world, _lateLiveCoreObjects);
    _discovered = true;
}

void CoreFunctionCaller::PlayedLogoAnim() {
    // The loading screen's FadeOut of the logo layer starts here.
    _intialised = true;
}

void CoreFunctionCaller::Update() {
    if (!_intialised) return;
    const float dt = GetWorld()->Time().DeltaTime();
    _liveCoreObjects.ForEachLive([dt](LiveCoreObject& o) {
        o.DeltaTime = dt;
        o.CoreUpdate();
    });
}

void CoreFunctionCaller::LateUpdate() {
    if (!_intialised) return;
    const float dt = GetWorld()->Time().DeltaTime();
    _lateLiveCoreObjects.ForEachLive([dt](LateLiveCoreObject& o) {
        o.DeltaTime = dt;
        o.CoreLateUpdate();
    });
}

void CoreFunctionCaller::OnDisable() {
    // Once per run: the phases have no restart.
    if (!_discovered || _deactivated) return;
    _deactivated = true;
    tw::ForEachLive(_coreObjects, [](CoreObject& o) { o.Deactivate(); });
}

void CoreFunctionCaller::OnDestroy() {
    BrassOwl::SaveLoad::SaveLoadManager::ClearCache();
    if (_coreObjects.empty()) {
        tw::Log::Error("<color=red>Apparently no core objects?</color>");
        return;
    }
    tw::ForEachLive(_coreObjects, [](CoreObject& o) { o.Finish(); });
}

void CoreFunctionCaller::Reflect(tw::TypeBuilder<CoreFunctionCaller>& type) {
    type.Field("GameCore", &CoreFunctionCaller::GameCore)
        .Method("OkGo", &CoreFunctionCaller::OkGo)
        .Method("PlayedLogoAnim", &CoreFunctionCaller::PlayedLogoAnim);
}

TW_REGISTER_COMPONENT(CoreFunctionCaller)
