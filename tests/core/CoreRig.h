#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/LateLiveCoreObject.h"
#include "core/StateController.h"
#include "input/InputChecker.h"
#include "level/LevelLoader.h"
#include "level/SceneCoreFinder.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

// Worlds for the lifecycle tests, built as the scene loader builds them: a scene is put together detached,
// its references bind when it is attached, and its components are then created in execution order.
namespace tw::test::lifecycle {

class SceneBuilder {
public:
    SceneBuilder(std::string name, int buildIndex)
        : scene_(std::make_unique<tw::Scene>(std::move(name), buildIndex)) {}
    tw::Node* Root(std::string name) { return scene_->CreateRoot(std::move(name)); }
    template <class T, class U>
    void Wire(tw::Ref<T>& ref, const U* target) {
        scene_->DeferBind(&ref, static_cast<const T*>(target));
    }
    tw::Scene& Attach(tw::World& world) { return world.AttachScene(std::move(scene_)); }

private:
    std::unique_ptr<tw::Scene> scene_;
};

// Calls in the order they happened, as "tag.Operation".
struct CallLog {
    std::vector<std::string> calls;
    size_t IndexOf(const std::string& call) const {
        return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
    }
    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

// A late live core object (so also live and core) that records every phase and frame call.
class ProbeCore : public LateLiveCoreObject {
public:
    ProbeCore(CallLog* log, std::string tag, int priority = 0)
        : log_(log), tag_(std::move(tag)), priority_(priority) {}

    void PreInit() override {
        hubAtPreInit = static_cast<bool>(GameCore);
        Add("PreInit");
    }
    void Init() override { Add("Init"); }
    void Activate() override { Add("Activate"); }
    void Begin() override { Add("Begin"); }
    void Deactivate() override { Add("Deactivate"); }
    void Finish() override { Add("Finish"); }
    void CoreUpdate() override {
        deltaAtUpdate = DeltaTime;
        DeltaTime = -1.0f;  // the driver must write it again before the late update
        Add("CoreUpdate");
    }
    void CoreLateUpdate() override {
        deltaAtLateUpdate = DeltaTime;
        Add("CoreLateUpdate");
    }
    int PhasePriority() const override { return priority_; }

    bool hubAtPreInit = false;
    float deltaAtUpdate = 0.0f;
    float deltaAtLateUpdate = 0.0f;

private:
    void Add(const char* what) { log_->calls.push_back(tag_ + "." + what); }
    CallLog* log_;
    std::string tag_;
    int priority_;
};

// The core scene (build index 0): the hub with its state machine, level registry, level loader, finger
// and main camera, and the driver. `extra` adds nodes before the scene is attached.
struct CoreRig {
    explicit CoreRig(tw::World& world, const std::function<void(SceneBuilder&, tw::Node& root)>& extra = {},
                     std::vector<int> sceneIndices = {3, 4, 5}) {
        SceneBuilder b("core", 0);
        tw::Node* root = b.Root("Core");
        hub = root->AddComponent<GameCore>();
        driver = root->AddComponent<CoreFunctionCaller>();
        states = root->AddComponent<StateController>();
        finder = root->AddComponent<SceneCoreFinder>();
        loader = root->AddComponent<LevelLoader>();
        loader->SceneIndices = std::move(sceneIndices);
        finger = root->AddComponent<InputChecker>();
        camera = root->CreateChild("MainCamera")->AddComponent<tw::Camera>();
        b.Wire(driver->GameCore, hub);
        b.Wire(hub->StateController, states);
        b.Wire(hub->SceneCoreFinder, finder);
        b.Wire(hub->LevelLoader, loader);
        b.Wire(hub->Finger, finger);
        b.Wire(hub->MainCamera, camera);
        b.Wire(finder->LevelLoader, loader);
        if (extra) extra(b, *root);
        scene = &b.Attach(world);
    }
    // The boot load completed with no saved progress (phases run), then the logo finished hiding (frames
    // start).
    void Boot() { driver->OnBootLoaded(nullptr); }
    void Run() {
        Boot();
        driver->PlayedLogoAnim();
    }

    tw::Scene* scene = nullptr;
    GameCore* hub = nullptr;
    CoreFunctionCaller* driver = nullptr;
    StateController* states = nullptr;
    SceneCoreFinder* finder = nullptr;
    LevelLoader* loader = nullptr;
    InputChecker* finger = nullptr;
    tw::Camera* camera = nullptr;
};

}  // namespace tw::test::lifecycle
