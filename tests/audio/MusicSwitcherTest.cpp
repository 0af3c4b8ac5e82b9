/*
 * Drives a MusicSwitcher by carousel events, level activation and the settings overlay, and reads
 * back the global audio parameters that result. Switching builds a core scene with three tracks
 * and lends its audio system to the world; the test runs the core once, then raises one change
 * after another. The parameters are read straight after each call, with no frame in between, so
 * the switcher has to react within the event itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/AudioPaths.h"
#include "audio/MusicSwitcher.h"
#include "audio/MusicTrack.h"
#include "audio/TrackPlaylist.h"
#include "core/CoreRig.h"
#include "level/LevelRig.h"
#include "navigation/Scroller.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioSystem.h"

using namespace tw::test::lifecycle;

namespace {

// The shipped bank on the manual device; three levels whose tracks are parameter numbers 7, 8 and 9.
struct Switching {
    Switching() {
        auto bank = std::make_shared<tw::AudioBank>();
        bank->Load(std::string(TW_SOURCE_DIR) + "/content/audio/bank.json");
        tw::AudioSystem::Settings s;
        s.manualDevice = true;
        audio = std::make_unique<tw::AudioSystem>(bank, s);
        // The world gets a plain pointer while the fixture keeps ownership, which is why the
        // destructor has to take the system out again.
        world.AddSystem(audio.get());
        world.Time().SetFixedFrameTime(0.1f);
        core.emplace(world, [&](SceneBuilder& b, tw::Node& root) {
            scroller = root.AddComponent<Scroller>();
            switcher = root.AddComponent<MusicSwitcher>();
            tw::Node* list = root.CreateChild("Playlist");
            auto* playlist = list->AddComponent<TrackPlaylist>();
            for (int i = 0; i < 3; ++i)
                list->CreateChild("Track")->AddComponent<MusicTrack>()->ParameterNumber = 7 + i;
            b.Wire(switcher->Scroller, scroller);
            b.Wire(switcher->Playlist, playlist);
            auto* finder = root.GetComponent<SceneCoreFinder>();
            if (!finder) return;
            b.Wire(finder->Scroller, scroller);
            b.Wire(switcher->SceneCoreFinder, finder);
            b.Wire(switcher->StateController, root.GetComponent<StateController>());
        });
    }
    ~Switching() {
        // The core goes first, while audio still exists. Then audio leaves the world, because it
        // is declared after world and so destroyed before it; the world would otherwise be left
        // with a dangling pointer.
        core.reset();
        world.RemoveSystem(audio.get());
    }
    float Read(const char* name) const {
        float v = -1.0f;
        audio->GetGlobalParameter(audio->FindParameter(name), &v);
        return v;
    }

    tw::World world;
    std::unique_ptr<tw::AudioSystem> audio;
    std::optional<CoreRig> core;
    Scroller* scroller = nullptr;
    MusicSwitcher* switcher = nullptr;
};

TEST(MusicSwitcher, FollowsTheCarouselTheLevelInPlayAndTheSettings) {
    Switching s;
    s.core->Run();
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::MusicLevelSelect), 7.0f) << "the starting level's track at Begin";
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::GameboyFilter), 0.0f);
    // The argument is an index into the playlist, not a parameter number: index 2 is the third
    // track, 7 + 2 = 9.
    s.scroller->NearestLevelHasChanged.Raise(2);
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::MusicLevelSelect), 9.0f);

    LevelRig level(s.world, 4);  // level 1
    // Targeting comes before activation, since the finder acts on whichever scene is targeted. The
    // filter then follows activation: 1 while the level is in play, 0 once it is left.
    s.scroller->TargetGroove(1);
    s.core->finder->ActivateTargetedScene(false);
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::GameboyFilter), 1.0f);
    s.core->finder->DeactivateTargetedScene(false);
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::GameboyFilter), 0.0f);

    s.core->states->ShowSettings();
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::MenuOpenParameter), 1.0f);
    s.core->states->HideOverlays();
    EXPECT_FLOAT_EQ(s.Read(AudioPaths::MenuOpenParameter), 0.0f);
}

}  // namespace
