/*
 * Carries core objects from the boot load through their start phases to their frames and their
 * end. OkGo starts the load, whose completion stores the progress record, fills the arrays and
 * runs the phases; PlayedLogoAnim separately opens the per-frame walks. Objects adopted later wait
 * in a side list, and Update and LateUpdate merge it into the arrays before walking them, because
 * an array must not be replaced under a running walk.
 */
#include "core/CoreFunctionCaller.h"

#include <algorithm>

#include "core/GameCore.h"
#include "core/GameStartup.h"
#include "core/LateLiveCoreObject.h"
#include "core/LoadingScreen.h"
#include "core/SetCanvasScale.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"
#include "platform/reflect/ComponentPlace.h"
#include "platform/scene/World.h"

namespace {
// Every object of type T in all loaded scenes, inactive ones included, in search order made stable by
// phase priority.
template <class T>
void Gather(const tw::World& world, tw::RefArray<T>& out) {
    std::vector<T*> found;
    world.FindObjectsOfType(found, true);
    // The sort must be stable: priorities 0, -300, 0 become -300, 0, 0 with the two zeros still in
    // search order.
    std::stable_sort(found.begin(), found.end(),
                     [](const T* a, const T* b) { return a->PhasePriority() < b->PhasePriority(); });
    out.Assign(found.begin(), found.end());
}
}  // namespace

CoreFunctionCaller::CoreFunctionCaller() : tw::Component(tw::TickUpdate | tw::TickLateUpdate) {}

void CoreFunctionCaller::Awake() {
    ::GameCore* hub = GameCore.Get();
    if (!hub) tw::Log::Error("<color=red>Assign GameCore</color>");
    // Each scaler classifies the screen through the hub, then fits its canvas. The scalers run before
    // discovery, so they get the hub here when it was not authored on them.
    bool classified = false;
    for (const tw::Ref<SetCanvasScale>& ref : {SetCanvas1Scale, SetCanvas2Scale}) {
        SetCanvasScale* scaler = ref.Get();
        if (!scaler) continue;
        // A hub authored on the scaler is kept; only an empty one is filled in.
        if (!scaler->GameCore) scaler->GameCore = GameCore;
        scaler->CheckScreenScale();
        classified = classified || static_cast<bool>(scaler->GameCore);
    }
    // Without scalers every reader of Device must still see the real screen class.
    if (!classified && hub) hub->CheckDevice();
    // Without a loading screen (tools, rigs) the boot runs with nothing shown.
    if (::LoadingScreen* screen = _loadingScreen.Get()) screen->ShowSplash();
}

void CoreFunctionCaller::OkGo() {
    if (_bootStarted) return;
    // Set before the load starts, so a second call while it is running returns above.
    _bootStarted = true;
    if (::LoadingScreen* screen = _loadingScreen.Get()) screen->ShowProcessing();
    GameStartup::Bootup(GameCore.Get(),
                        [self = tw::Ref<CoreFunctionCaller>(this)](std::shared_ptr<GameStatsData> record) {
                            if (CoreFunctionCaller* driver = self.Get())
                                driver->OnBootLoaded(std::move(record));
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
    if (!GameCore) tw::Log::Error("<color=red>Assign GameCore</color>");
    RunStartPhases(_coreObjects);
    if (::LoadingScreen* screen = _loadingScreen.Get()) {
        screen->DoneLoading();
        screen->FadeProcessingOut();
    }
}

void CoreFunctionCaller::RunStartPhases(const tw::RefArray<CoreObject>& objects) {
    // Without a hub the objects keep whatever hub was authored on them.
    const bool hasHub = static_cast<bool>(GameCore);
    // Every object ends a phase before any object starts the next. An object destroyed meanwhile is skipped.
    tw::ForEachLivePlaced(objects, [this, hasHub](CoreObject& o) {
        // Set right before the object's own PreInit, so during that phase an object later in the
        // order may still lack the hub.
        if (hasHub) o.GameCore = GameCore;
        o.PreInit();
    });
    // With objects A and B the order is A.PreInit, B.PreInit, A.Init, B.Init, so A's Init can rely
    // on what B did in PreInit.
    tw::ForEachLivePlaced(objects, [](CoreObject& o) { o.Init(); });
    tw::ForEachLivePlaced(objects, [](CoreObject& o) { o.Activate(); });
    tw::ForEachLivePlaced(objects, [](CoreObject& o) { o.Begin(); });
}

void CoreFunctionCaller::Discover() {
    const tw::World* world = GetWorld();
    if (!world) return;
    Gather(*world, _coreObjects);
    Gather(*world, _liveCoreObjects);
    Gather(*world, _lateLiveCoreObjects);
    // Set before the start phases run, so an object that builds a subtree in one of them can
    // already hand it to Adopt. Without a world it stays false and Adopt keeps returning at once.
    _discovered = true;
}

void CoreFunctionCaller::Adopt(tw::Node& root) {
    if (!_discovered) return;
    std::vector<CoreObject*> found;
    root.GetComponentsInChildren(found, true);
    // Drops objects found at discovery or adopted earlier, since their phases must not run twice.
    // If a subtree holds one known and one new object, only the new one starts.
    std::erase_if(found, [this](const CoreObject* o) {
        for (size_t i = 0; i < _coreObjects.size(); ++i)
            if (_coreObjects[i] == o) return true;
        return std::find(_adopted.begin(), _adopted.end(), o) != _adopted.end();
    });
    if (found.empty()) return;
    std::stable_sort(found.begin(), found.end(), [](const CoreObject* a, const CoreObject* b) {
        return a->PhasePriority() < b->PhasePriority();
    });
    RunStartPhases(tw::RefArray<CoreObject>(found.begin(), found.end()));
    // Queued rather than put into the arrays, because Adopt may be called from inside a walk over
    // them.
    _adopted.insert(_adopted.end(), found.begin(), found.end());
}

std::vector<CoreObject*> CoreFunctionCaller::LiveAdopted() const {
    std::vector<CoreObject*> live;
    // Handles to objects destroyed while waiting yield null and are left out.
    for (const tw::Ref<CoreObject>& ref : _adopted)
        if (CoreObject* o = ref.Get()) live.push_back(o);
    return live;
}

void CoreFunctionCaller::TakeInAdopted() {
    if (_adopted.empty()) return;
    const std::vector<CoreObject*> adopted = LiveAdopted();
    // Rebuilds one array from its living entries plus the adopted objects of its type: ten entries
    // with one destroyed and two adopted become eleven. Newcomers go to the end without a new
    // sort, so even a low priority runs after the older entries.
    auto grow = [&adopted]<class T>(tw::RefArray<T>& array) {
        std::vector<T*> all;
        for (size_t i = 0; i < array.size(); ++i)
            if (T* o = array[i]) all.push_back(o);
        for (CoreObject* o : adopted)
            if (auto* typed = dynamic_cast<T*>(o)) all.push_back(typed);
        array.Assign(all.begin(), all.end());
    };
    grow(_coreObjects);
    grow(_liveCoreObjects);
    grow(_lateLiveCoreObjects);
    _adopted.clear();
}

void CoreFunctionCaller::PlayedLogoAnim() {
    // This may come before the load has finished; the frame walks then pass over empty arrays
    // until discovery fills them.
    if (_intialised) return;
    if (::LoadingScreen* screen = _loadingScreen.Get()) screen->FadeOut();
    _intialised = true;
}

void CoreFunctionCaller::Update() {
    // Runs ahead of the gate, so objects adopted while the logo still shows are merged too.
    TakeInAdopted();
    if (!_intialised) return;
    const float dt = GetWorld()->Time().DeltaTime();
    _liveCoreObjects.ForEachLive([dt](LiveCoreObject& o) {
        o.DeltaTime = dt;
        o.CoreUpdate();
    });
}

void CoreFunctionCaller::LateUpdate() {
    // Merging again here gives an object adopted during this frame's Update walk its
    // CoreLateUpdate in the same frame, before its first CoreUpdate.
    TakeInAdopted();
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
    tw::ForEachLivePlaced(_coreObjects, [](CoreObject& o) { o.Deactivate(); });
    // Not yet in the arrays (a walk may be running): reached directly.
    const std::vector<CoreObject*> live = LiveAdopted();
    const tw::RefArray<CoreObject> adopted(live.begin(), live.end());
    tw::ForEachLivePlaced(adopted, [](CoreObject& o) { o.Deactivate(); });
}

void CoreFunctionCaller::OnDestroy() {
    // Placed above the early return, so the cache is cleared even when the boot never found an
    // object.
    BrassOwl::SaveLoad::SaveLoadManager::ClearCache();
    if (_coreObjects.empty()) {
        tw::Log::Error("<color=red>Apparently no core objects?</color>");
        return;
    }
    tw::ForEachLivePlaced(_coreObjects, [](CoreObject& o) { o.Finish(); });
    // Objects still waiting in the side list have run their start phases and so need Finish as
    // well.
    const std::vector<CoreObject*> live = LiveAdopted();
    const tw::RefArray<CoreObject> adopted(live.begin(), live.end());
    tw::ForEachLivePlaced(adopted, [](CoreObject& o) { o.Finish(); });
}

void CoreFunctionCaller::Reflect(tw::TypeBuilder<CoreFunctionCaller>& type) {
    type.Field("GameCore", &CoreFunctionCaller::GameCore)
        .Required()
        .Field("_loadingScreen", &CoreFunctionCaller::_loadingScreen)
        .Field("SetCanvas1Scale", &CoreFunctionCaller::SetCanvas1Scale)
        .Field("SetCanvas2Scale", &CoreFunctionCaller::SetCanvas2Scale)
        .Method("OkGo", &CoreFunctionCaller::OkGo)
        .Method("PlayedLogoAnim", &CoreFunctionCaller::PlayedLogoAnim);
}

TW_REGISTER_COMPONENT(CoreFunctionCaller)
