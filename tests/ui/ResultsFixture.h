#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioPaths.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/LevelLoader.h"
#include "navigation/CameraFocusEase.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReporter.h"
#include "support/TempFolder.h"

namespace tw::test::results_ui {

// Hears what the results ask the sound prompter for; the clock loop as "loop on" / "loop off".
class RecordingPrompter : public SoundPrompter {
public:
    std::vector<std::string> played;
    using SoundPrompter::PlaySound;
    void PlaySound(const std::string& name) override { played.push_back(name); }
    void PlayClockLoop(bool on) override { played.push_back(on ? "loop on" : "loop off"); }
    size_t Count(const std::string& what) const {
        return static_cast<size_t>(std::count(played.begin(), played.end(), what));
    }
    size_t CountStars() const {
        return static_cast<size_t>(std::count_if(played.begin(), played.end(), [](const std::string& p) {
            return p.find("StarAppear") != std::string::npos;
        }));
    }
};

// The core objects the results display reaches through its hub, built in code on a 20 ms virtual frame
// with storage in a fresh folder: three levels, level 0 with gold 40 s and silver 60 s, level 1 with
// 36/48/90 s, level 2 with an empty threshold entry.
class ResultsTest : public ::testing::Test {
public:
    static constexpr float kFrame = 0.02f;

    ResultsTest() {
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        world.Time().SetFixedFrameTime(kFrame);
        world.AddSystem(&animation);
        root = world.CreateScene("core", 0).CreateRoot("Core");
        hub = root->AddComponent<GameCore>();
        states = root->AddComponent<StateController>();
        scroller = root->AddComponent<Scroller>();
        focus = root->AddComponent<CameraFocusEase>();
        loader = root->AddComponent<LevelLoader>();
        loader->SceneIndices = {3, 4, 5};
        stats = root->AddComponent<GameStats>();
        GameStats::BuildLevelCount = 3;
        stats->SetStats(std::make_shared<GameStatsData>(GameStatsData::NewGame(3, 0)));
        thresholds = root->AddComponent<StarThresholdManager>();
        thresholds->LevelThresholds = {StarThreshold{40000, 60000, 90000}, StarThreshold{}, std::nullopt};
        reporter = root->AddComponent<VictoryReporter>();
        reporter->LevelLoader = loader;
        reporter->GameStats = stats;
        reporter->StarThresholdManager = thresholds;
        sounds = root->AddComponent<RecordingPrompter>();
        hub->StateController = states;
        hub->Scroller = scroller;
        hub->LevelLoader = loader;
        hub->GameStats = stats;
        hub->VictoryReporter = reporter;
        hub->StarThresholdManager = thresholds;
        hub->SoundPrompter = sounds;
        scroller->AbsCentredness = 1.0f;
    }
    ~ResultsTest() override { world.RemoveSystem(&animation); }

    // Runs the core phases on the given objects (the reporter first, as its star counts are read).
    template <class... Objects>
    void Boot(Objects*... objects) {
        reporter->Activate();
        ((objects->GameCore = hub), ...);
        (objects->PreInit(), ...);
        (objects->Init(), ...);
        (objects->Activate(), ...);
        (objects->Begin(), ...);
    }

    // Frames of `seconds`, with `each` (the core driver's frame update) called before every frame.
    template <class Each>
    void Run(float seconds, Each each) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            each();
            world.Frame(kFrame);
        }
    }
    void Run(float seconds) {
        Run(seconds, [] {});
    }

    GameStatsData& Record() { return *stats->GameStatsData; }

    tw::test::TempFolder temp;
    tw::World world;
    tw::AnimationSystem animation;
    tw::Node* root = nullptr;
    GameCore* hub = nullptr;
    StateController* states = nullptr;
    Scroller* scroller = nullptr;
    CameraFocusEase* focus = nullptr;
    LevelLoader* loader = nullptr;
    GameStats* stats = nullptr;
    StarThresholdManager* thresholds = nullptr;
    VictoryReporter* reporter = nullptr;
    RecordingPrompter* sounds = nullptr;
};

}  // namespace tw::test::results_ui
