#pragma once
#include <functional>
#include <string>

#include "core/CoreRig.h"
#include "level/Interactable.h"
#include "level/Power.h"
#include "level/SceneCore.h"

namespace tw::test::lifecycle {

// An interactable scene object that records its lifecycle, frames and taps; Activate, Begin and
// Deactivate note whether its level was active at the time ("+" or "-").
class ProbeObject : public Interactable {
public:
    ProbeObject(CallLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    void Init() override { Add(SceneCore ? "Init with hub" : "Init"); }
    void Prepare() override { Add(SceneCore && Power ? "Prepare" : "Prepare without hub"); }
    void Activate() override { AddWithState("Activate"); }
    void Begin() override { AddWithState("Begin"); }
    void Deactivate() override { AddWithState("Deactivate"); }
    void CommenceFixedUpdate() override {
        fixedDelta = DeltaTime;
        Add("Fixed");
        if (onFixed) onFixed();
    }
    void CommenceUpdate() override {
        frameDelta = DeltaTime;
        Add("Update");
        if (onUpdate) onUpdate();
    }
    void OnTap() override { Add("OnTap"); }
    void OnRelease() override { Add("OnRelease"); }

    float fixedDelta = 0.0f;
    float frameDelta = 0.0f;
    std::function<void()> onFixed;
    std::function<void()> onUpdate;

private:
    void Add(const std::string& what) { log_->calls.push_back(tag_ + "." + what); }
    void AddWithState(const std::string& what) { Add(what + (SceneCore && SceneCore->IsActive ? "+" : "-")); }
    CallLog* log_;
    std::string tag_;
};

// A level scene: the hub on the root, its Power and the scene objects under "Objects". `extra` adds to
// the objects' node before the scene is attached.
struct LevelRig {
    LevelRig(tw::World& world, int buildIndex,
             const std::function<void(SceneBuilder&, tw::Node& objects, SceneCore& hub)>& extra = {},
             bool tutorial = false) {
        SceneBuilder b(tutorial ? "tutorial" : "level", buildIndex);
        tw::Node* root = b.Root("Level");
        hub = root->AddComponent<SceneCore>();
        hub->IsTutorial = tutorial;
        objects = root->CreateChild("Objects");
        b.Wire(hub->SceneObjectsRoot, objects);
        power = objects->AddComponent<::Power>();
        b.Wire(hub->Power, power);
        if (extra) extra(b, *objects, *hub);
        scene = &b.Attach(world);
    }

    tw::Scene* scene = nullptr;
    SceneCore* hub = nullptr;
    tw::Node* objects = nullptr;
    ::Power* power = nullptr;
};

}  // namespace tw::test::lifecycle
