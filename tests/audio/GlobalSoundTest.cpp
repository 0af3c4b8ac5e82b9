/*
 * Checks the game's sound as a whole: a core scene, at times with a level beside it, runs on
 * recorded audio, and the tests read playback states, volumes, live voice counts, the attenuation
 * point and the loudness of the recording. CoreAudio stores the two sound switches, then builds
 * the core scene; Boot runs it and starts the music, and LoadLevel adds a level that reaches the
 * core through the hubs. Time moves only when a test runs frames, so a change made by hand is
 * followed by frames before its effect is read. The switches and the focus are process-wide, so
 * the fixture resets them at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioPaths.h"
#include "audio/CoreListener.h"
#include "audio/InSceneListener.h"
#include "audio/MusicPlayer.h"
#include "audio/MusicTrack.h"
#include "audio/MusicalOneshot.h"
#include "audio/SoundPrompter.h"
#include "audio/TrackPlaylist.h"
#include "core/CoreRig.h"
#include "input/BeatCounter.h"
#include "input/BeatSystem.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/LevelRig.h"
#include "level/TriggerZone.h"
#include "navigation/Scroller.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/os/ApplicationFocus.h"
#include "platform/os/Log.h"

using BrassOwl::SaveLoad::SaveLoadManager;
using tw::test::lifecycle::CoreRig;
using tw::test::lifecycle::LevelRig;
using tw::test::lifecycle::SceneBuilder;

namespace {

using tw::test::Sounding;

float Volume(const tw::EventInstance& e) {
    // Starts at -1, which is no valid volume, so a call that writes nothing can't pass for a
    // silent instance at 0.
    float v = -1.0f;
    e.GetVolume(&v);
    return v;
}

// The core scene's audio wiring as the game authors it: the music player, the sound prompter, a playlist
// of twelve tracks, the carousel and the core listener (ears on the camera, attenuation point on its own
// node), all reached through the hub; on the manual device and the virtual clock.
struct CoreAudio {
    CoreAudio(bool music, bool sounds) {
        // The switches go in before the rig is built and run, because the tests expect the music
        // player and the prompter to come up in the stored state.
        SaveLoadManager::SetMusic(music);
        SaveLoadManager::SetSounds(sounds);
        world.AddSystem(rec.audio.get());
        // A frame lasts 0.02 s, so frame counts in the tests convert directly: 25 frames are half
        // a second, 60 are 1.2 s and 200 are 4 s.
        world.Time().SetFixedFrameTime(0.02f);
        world.Time().SetFixedDeltaTime(0.02f);
        rig = std::make_unique<CoreRig>(world, [this](SceneBuilder& b, tw::Node& root) {
            player = root.CreateChild("Music")->AddComponent<MusicPlayer>();
            prompter = root.CreateChild("Sounds")->AddComponent<SoundPrompter>();
            tw::Node* list = root.CreateChild("Playlist");
            playlist = list->AddComponent<TrackPlaylist>();
            for (int i = 0; i < 12; ++i) {
                auto* track = list->CreateChild("Track")->AddComponent<MusicTrack>();
                // Parameter numbers count from 0 while event names count from 1 with two digits: i
                // = 8 gives number 8 and "Oneshot09", i = 9 gives number 9 and "Oneshot10".
                track->ParameterNumber = i;
                track->MusicalOneshot =
                    std::string("event:/Music/Oneshots/Oneshot") + (i < 9 ? "0" : "") + std::to_string(i + 1);
            }
            scroller = root.CreateChild("Carousel")->AddComponent<Scroller>();
            tw::Node* camera = root.CreateChild("Camera");
            ears = camera->AddComponent<tw::AudioListener>();
            tw::Node* point = camera->CreateChild("Attenuation");
            b.Wire(ears->AttenuationObject, point);
            defaultTarget = root.CreateChild("Default");
            // Differs from the ball's starting place (1, 0.5, 3), so a test can tell from the
            // point alone which of the two targets is in use.
            defaultTarget->SetPosition({0, 2, -5});
            tw::Node* listenerNode = camera->CreateChild("CoreListener");
            listener = listenerNode->AddComponent<CoreListener>();
            b.Wire(listener->DefaultTarget, defaultTarget);
            GameCore* hub = root.GetComponent<GameCore>();
            b.Wire(hub->CoreMusicPlayer, player);
            b.Wire(hub->SoundPrompter, prompter);
            b.Wire(hub->Playlist, playlist);
            b.Wire(hub->Scroller, scroller);
            b.Wire(rig_finder(root)->Scroller, scroller);
        });
    }
    static SceneCoreFinder* rig_finder(tw::Node& root) { return root.GetComponent<SceneCoreFinder>(); }
    // The switches and the focus state are static and outlive the fixture. A test that ends with
    // the music muted or the focus lost would otherwise hand that state to the next one.
    ~CoreAudio() {
        SaveLoadManager::SetMusic(true);
        SaveLoadManager::SetSounds(true);
        tw::ApplicationFocus::Report(true);
    }
    // Boots the core objects, then starts the music as the track switcher's Begin does.
    void Boot() {
        rig->Run();
        // Running the rig alone starts no music, so a test that needs silence around its own sound
        // calls rig->Run() instead of Boot.
        player->TurnOn();
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    // Counts the music and the ambience along with the one-shots, so tests compare it with a count
    // taken just before the action and not with a fixed number.
    size_t Voices() const { return rec.audio->LiveInstances(); }
    // A level scene loaded beside the core scene, as the tutorial (so it is the registry's target without
    // a carousel position): a ball and, when asked, a musical one-shot trigger.
    void LoadLevel(bool withBall = true) {
        level = std::make_unique<LevelRig>(
            world, 7,
            [this, withBall](SceneBuilder& b, tw::Node& objects, SceneCore& hub) {
                // Without a ball, the hub's BallCore stays unwired and ballNode stays null, so
                // such a test must not touch ballNode.
                if (withBall) {
                    auto* ball = objects.CreateChild("BallCore")->AddComponent<BallCore>();
                    tw::Node* body = objects.CreateChild("Ball");
                    body->SetPosition({1, 0.5f, 3});
                    ballNode = body;
                    b.Wire(ball->BallObj, body->AddComponent<BallObj>());
                    b.Wire(hub.BallCore, ball);
                }
                tw::Node* beats = objects.CreateChild("Beats");
                beats->AddComponent<BeatSystem>();
                counter = beats->AddComponent<BeatCounter>();
                b.Wire(hub.BeatCounter, counter);
                tw::Node* trigger = objects.CreateChild("Chime");
                zone = trigger->AddComponent<TriggerZone>();
                trigger->AddComponent<MusicalOneshot>();
            },
            true);
        // The level must already exist here, since the finder activates the scene that is its
        // current target.
        rig->finder->ActivateTargetedScene(true);
        Frames(1);
    }
    // The place from which distance is measured, which may be far from the ears' own node on the
    // camera.
    glm::vec3 Point() const { return ears->AttenuationPosition(); }

    tw::test::RecordingAudio rec{tw::test::SharedShippedBank()};  // outlives the world
    tw::World world;
    std::unique_ptr<CoreRig> rig;
    MusicPlayer* player = nullptr;
    SoundPrompter* prompter = nullptr;
    TrackPlaylist* playlist = nullptr;
    Scroller* scroller = nullptr;
    tw::AudioListener* ears = nullptr;
    CoreListener* listener = nullptr;
    tw::Node* defaultTarget = nullptr;
    // Declared after world and rig so that it is destroyed before them: the level's objects go
    // first, then the core rig, then the world, and the recording last.
    std::unique_ptr<LevelRig> level;
    tw::Node* ballNode = nullptr;
    TriggerZone* zone = nullptr;
    BeatCounter* counter = nullptr;
};

}  // namespace

TEST(GlobalSound, MusicOffAtBootStartsTheInstanceSilentAndPlaysTheAmbience) {
    CoreAudio a(false, true);
    a.Boot();
    EXPECT_FALSE(a.player->IsEnabled);
    // Music that is off is still a started instance, at volume 0. Sounding therefore tells of
    // playback and not of loudness, and the volume needs its own check.
    EXPECT_TRUE(Sounding(a.player->Instance));
    EXPECT_FLOAT_EQ(Volume(a.player->Instance), 0.0f);
    EXPECT_TRUE(Sounding(a.prompter->AmbientInstance));

    // Music back on: full volume, the ambience makes way.
    a.player->Mute(false);
    a.Frames(2);
    EXPECT_FLOAT_EQ(Volume(a.player->Instance), 1.0f);
    EXPECT_FALSE(Sounding(a.prompter->AmbientInstance));
}

// The ambience needs both conditions: music off and sounds on. Here the first holds and the second
// fails.
TEST(GlobalSound, BothSwitchesOffAtBootLeaveTheAmbienceSilentToo) {
    CoreAudio a(false, false);
    a.Boot();
    EXPECT_TRUE(Sounding(a.player->Instance));
    EXPECT_FALSE(Sounding(a.prompter->AmbientInstance));
}

TEST(GlobalSound, SoundsOffSilencesOneShotsAndAmbienceWhileTheMusicPlays) {
    // Starts with the music off so that the ambience is running and there is something for the
    // sound switch to silence.
    CoreAudio a(false, true);
    a.Boot();
    ASSERT_TRUE(Sounding(a.prompter->AmbientInstance));
    const size_t before = a.Voices();
    a.prompter->PlaySound(AudioPaths::CoinAppear);
    a.Frames(1);
    EXPECT_EQ(a.Voices(), before + 1) << "with sounds on a one-shot plays";

    a.player->Mute(false);
    a.prompter->Mute(true);
    a.Frames(60);  // the one-shot and the ambience's fade are over
    // A fresh baseline, because the coin sound and the ambience have ended since the first count.
    // The equality below then shows that neither the one-shot nor the clock loop added a voice.
    const size_t quiet = a.Voices();
    a.prompter->PlaySound(AudioPaths::CoinAppear);
    a.prompter->PlayClockLoop(true);
    a.Frames(1);
    EXPECT_EQ(a.Voices(), quiet);
    EXPECT_FALSE(Sounding(a.prompter->AmbientInstance));
    EXPECT_FALSE(Sounding(a.prompter->ClockLoopInstance));
    EXPECT_TRUE(Sounding(a.player->Instance));
    EXPECT_FLOAT_EQ(Volume(a.player->Instance), 1.0f);

    // Music off again while sounds stay off: still no ambience.
    a.player->Mute(true);
    a.Frames(1);
    EXPECT_FALSE(Sounding(a.prompter->AmbientInstance));
}

TEST(GlobalSound, SwitchesAreStoredOnlyBySavePrefs) {
    CoreAudio a(true, true);
    a.Boot();
    // Mute changes the running state and leaves the stored switch alone, so both stored values
    // still read true until SavePrefs writes them.
    a.player->Mute(true);
    a.prompter->Mute(true);
    EXPECT_TRUE(SaveLoadManager::GetMusicState());
    EXPECT_TRUE(SaveLoadManager::GetSoundsState());
    a.player->SavePrefs();
    a.prompter->SavePrefs();
    EXPECT_FALSE(SaveLoadManager::GetMusicState());
    EXPECT_FALSE(SaveLoadManager::GetSoundsState());
}

TEST(GlobalSound, LosingFocusPausesEverythingAndRegainingItResumes) {
    CoreAudio a(true, true);
    a.Boot();
    a.Frames(25);
    ASSERT_GT(a.rec.Rms(a.rec.Frames() / a.rec.SampleRate() - 0.3), 1e-4) << "the music is audible";

    tw::ApplicationFocus::Report(false);
    a.Frames(1);
    EXPECT_TRUE(a.rec.audio->Paused());
    // Taken after the frame that carries the pause through, so the measured stretch holds none of
    // the earlier music and can be compared with exactly 0.0 instead of a threshold. rec.Frames()
    // counts recorded audio frames, while Frames(n) runs world frames.
    const size_t pausedAt = a.rec.Frames();
    a.Frames(25);
    EXPECT_EQ(a.rec.Rms(pausedAt / a.rec.SampleRate()), 0.0) << "the mixer is suspended";

    tw::ApplicationFocus::Report(true);
    a.Frames(25);
    EXPECT_FALSE(a.rec.audio->Paused());
    EXPECT_TRUE(Sounding(a.player->Instance));
    EXPECT_GT(a.rec.Rms(a.rec.Frames() / a.rec.SampleRate() - 0.3), 1e-4);
}

TEST(CoreListener, AttenuationFollowsTheFocusedLevelsBallAndReturnsOnUnfocus) {
    CoreAudio a(true, true);
    a.Boot();
    EXPECT_EQ(a.Point(), a.defaultTarget->Position());
    a.LoadLevel();
    // The event is raised by hand in place of real scrolling. The listener then goes from the
    // hub's BallCore to the node that carries BallObj, not to the node of BallCore itself.
    a.scroller->FocusEvent.Raise();
    a.Frames(1);
    EXPECT_EQ(a.listener->ActiveTarget.Get(), a.ballNode);
    EXPECT_EQ(a.Point(), glm::vec3(1, 0.5f, 3));
    // No event is raised for this move, so the point has to be read from the target again as
    // frames pass, not copied once on focus.
    a.ballNode->SetPosition({-2, 1, 0});
    a.Frames(1);
    EXPECT_EQ(a.Point(), glm::vec3(-2, 1, 0));
    EXPECT_NE(a.ears->GetNode()->Position(), a.Point()) << "the ears stay with the camera";

    a.scroller->UnfocusEvent.Raise();
    a.Frames(1);
    EXPECT_EQ(a.Point(), a.defaultTarget->Position());
}

TEST(CoreListener, FocusOnALevelWithoutABallFallsBackToTheDefaultTarget) {
    CoreAudio a(true, true);
    a.Boot();
    a.LoadLevel(false);
    a.scroller->FocusEvent.Raise();
    a.Frames(1);
    // A null ActiveTarget is the state in which the default target supplies the point.
    EXPECT_EQ(a.listener->ActiveTarget.Get(), nullptr);
    EXPECT_EQ(a.Point(), a.defaultTarget->Position());
}

TEST(MusicalOneshot, PlaysTheLevelsOneShotThroughTheSoundSwitch) {
    CoreAudio a(true, true);
    a.Boot();
    a.LoadLevel();
    const size_t before = a.Voices();
    a.zone->ForcedEntry();
    a.Frames(1);
    EXPECT_EQ(a.Voices(), before + 1);

    // Leaving first makes the second ForcedEntry a new entry, so the missing voice is due to the
    // switch and not to a zone that is still occupied.
    a.zone->ForcedExit();
    a.prompter->Mute(true);
    // Four seconds let the first one-shot finish. If it ended after the baseline was taken, its
    // loss could hide a new voice in the count.
    a.Frames(200);
    const size_t quiet = a.Voices();
    a.zone->ForcedEntry();
    a.Frames(1);
    EXPECT_EQ(a.Voices(), quiet);
}

TEST(MusicalOneshot, ALevelPlayedAloneSaysDing) {
    tw::World world;
    tw::LogCapture log;
    TriggerZone* zone = nullptr;
    LevelRig level(world, 3, [&zone](SceneBuilder&, tw::Node& objects, SceneCore&) {
        tw::Node* trigger = objects.CreateChild("Chime");
        zone = trigger->AddComponent<TriggerZone>();
        trigger->AddComponent<MusicalOneshot>();
    });
    // The hub is asked about PlayingSolo only after a frame has run. With no core rig in this
    // world there is no prompter to play through, and the one-shot writes its log line instead.
    world.Frame(0.0);
    ASSERT_TRUE(level.hub->PlayingSolo);
    zone->ForcedEntry();
    EXPECT_EQ(log.Count("DING"), 1u);
}

TEST(GlobalSound, ALevelsBeatCounterTakesItsTrackAndBeatsFromTheCoreThroughTheHubs) {
    CoreAudio a(true, true);
    a.rec.audio->SetGlobalParameterByName(AudioPaths::MusicLevelSelect, 4);  // a 120 BPM track
    a.Boot();
    // The delay is in beats: 0.5 beats at 60 / 120 s a beat is 0.25 s. It is set before the level
    // loads, so the counter finds it when it takes the track.
    a.playlist->Tracks[0]->Delay = 0.5f;  // 0.25 s at 120 BPM
    a.LoadLevel();
    EXPECT_EQ(a.level->hub->MusicPlayer.Get(), a.player);
    EXPECT_EQ(a.counter->ReadTrack.Get(), a.playlist->Tracks[0].Get());
    int beats = 0;
    // Subscribed after loading, so beats from the boot and loading frames are not counted. Two
    // beats a second over 2 s give 4, and the bounds allow one more or less for where the stretch
    // begins.
    a.counter->DoBeat.Subscribe(&beats, [&beats] { ++beats; });
    a.Frames(100);  // two seconds of music: four beats
    EXPECT_GE(beats, 3);
    EXPECT_LE(beats, 5);
}

TEST(MusicalOneshot, IsHeardWhereverTheLevelLies) {
    CoreAudio a(true, true);
    a.rig->Run();  // no music started: only the one-shot sounds
    a.LoadLevel();
    a.ballNode->SetPosition({30, 0, 0});  // a level far down the carousel
    a.scroller->FocusEvent.Raise();
    a.Frames(2);
    // Makes sure that the point really is 30 units out before loudness is measured. Only the ball
    // was moved, so the chime has to be heard despite its distance from the point.
    ASSERT_EQ(a.Point(), glm::vec3(30, 0, 0));
    // The recording's length in seconds at this moment, so that the loudness below covers only
    // what follows the trigger.
    const double from = static_cast<double>(a.rec.Frames()) / a.rec.SampleRate();
    a.zone->ForcedEntry();
    a.Frames(50);
    EXPECT_GT(a.rec.Rms(from), 1e-3);
}
