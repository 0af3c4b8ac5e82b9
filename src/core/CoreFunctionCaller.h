#pragma once
#include <memory>
#include <vector>

#include "core/CoreObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class GameCore;
class LiveCoreObject;
class LateLiveCoreObject;
class GameStatsData;
class LoadingScreen;
class SetCanvasScale;
namespace tw {
class Node;
}

// The one driver of core objects. It classifies the screen when created, starts the boot load when the
// logo has played once (OkGo), discovers every core object when the load completes and runs the four
// phases, and once the logo has gone (PlayedLogoAnim) gives live objects their frames: CoreUpdate in the
// engine's Update, CoreLateUpdate in the engine's LateUpdate, which follows every per-frame update of the
// frame (engine updates, this main loop, the level hubs' fan-out, timed sequences, animation).
class CoreFunctionCaller : public tw::Component {
public:
    CoreFunctionCaller();

    tw::Ref<::GameCore> GameCore;               // authored
    tw::Ref<::LoadingScreen> _loadingScreen;    // authored: splash, logo and processing overlay
    tw::Ref<::SetCanvasScale> SetCanvas1Scale;  // authored: fitted to the screen before anything runs
    tw::Ref<::SetCanvasScale> SetCanvas2Scale;  // authored

    // Called by the logo animation when it has played once: shows the processing overlay and starts the
    // boot load (sign-in, then the save). Once per run: a logo that plays again starts nothing.
    void OkGo();
    // Called by the logo animation when the logo has finished hiding: the main loop starts.
    void PlayedLogoAnim();
    // Completion of the boot load, with the loaded progress record or null (a new game): the record goes to
    // GameStats, then every core object in all loaded scenes, inactive ones included, is discovered and
    // runs PreInit, Init, Activate, Begin. Comes once; a second completion is ignored.
    void OnBootLoaded(std::shared_ptr<GameStatsData> record);

    // Takes in the core objects of a subtree made at run time (a copy of a panel, say). Before discovery
    // the boot finds them anyway; after it they run PreInit, Init, Activate and Begin at once, with the
    // hub, and get their frames from the next per-frame pass on. Objects already driven are left alone.
    void Adopt(tw::Node& root);

    bool BootStarted() const { return _bootStarted; }
    bool Discovered() const { return _discovered; }
    bool Initialised() const { return _intialised; }
    // Filled once at discovery, stable by PhasePriority; destroyed objects stay and are skipped.
    const tw::RefArray<CoreObject>& CoreObjects() const { return _coreObjects; }

    // Created before every other object of the core scene, so that the screen is classified first.
    int ExecutionOrder() const override { return -1000; }

    static void Reflect(tw::TypeBuilder<CoreFunctionCaller>& type);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Discover();
    // PreInit (with the hub), Init, Activate, Begin over `objects`, one phase after another.
    void RunStartPhases(const tw::RefArray<CoreObject>& objects);
    // Adds the adopted objects to the arrays; called where no walk over them is running.
    void TakeInAdopted();
    std::vector<CoreObject*> LiveAdopted() const;

    tw::RefArray<CoreObject> _coreObjects;
    tw::RefArray<LiveCoreObject> _liveCoreObjects;
    tw::RefArray<LateLiveCoreObject> _lateLiveCoreObjects;
    std::vector<tw::Ref<CoreObject>> _adopted;  // adopted, not yet in the arrays
    bool _bootStarted = false;
    bool _discovered = false;
    bool _deactivated = false;
    bool _intialised = false;
};
