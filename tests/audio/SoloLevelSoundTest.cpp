/*
 * Checks that a level without a core scene makes its own sound and moves its own attenuation
 * point. SoloLevel stores the sound switches, then adds a music player, a prompter and a listener
 * to a BallLevel and wires them; nothing runs until a test calls Start. From there
 * InitialiseCoreObjectsFromScene brings up the player and the prompter, and InSceneListener picks
 * the ball or the default target as frames pass. The switches are static, so they are shared
 * between fixtures and put back on destruction.
 */
#include <gtest/gtest.h>

#include "audio/InSceneListener.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundPrompter.h"
#include "core/InitialiseCoreObjectsFromScene.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "support/BallLevel.h"

using BrassOwl::SaveLoad::SaveLoadManager;

namespace {

// A level opened without the core scene, authored for it: its own music player and sound prompter, run
// by the solo initialiser, and its own listener following the ball. Real physics, virtual clock.
struct SoloLevel {
    explicit SoloLevel(bool music) {
        SaveLoadManager::SetMusic(music);
        SaveLoadManager::SetSounds(true);
        level.world.AddSystem(rec.audio.get());
        tw::Node* audioRoot = level.building->CreateRoot("Audio");
        player = audioRoot->CreateChild("Music")->AddComponent<MusicPlayer>();
        prompter = audioRoot->CreateChild("Sounds")->AddComponent<SoundPrompter>();
        auto* init = audioRoot->AddComponent<InitialiseCoreObjectsFromScene>();
        // Sized before wiring because Wire is handed references to the elements, and growing the
        // vector later could move them. The casts give the base type that these slots hold.
        init->SpecificCoreObjects.resize(2);
        level.Wire(init->SpecificCoreObjects[0], static_cast<CoreObject*>(player));
        level.Wire(init->SpecificCoreObjects[1], static_cast<CoreObject*>(prompter));
        level.Wire(level.hub->MusicPlayer, player);

        tw::Node* camera = level.building->CreateRoot("Camera");
        camera->SetPosition({0, 0, -10});
        ears = camera->AddComponent<tw::AudioListener>();
        level.Wire(ears->AttenuationObject, camera->CreateChild("Attenuation"));
        defaultTarget = level.building->CreateRoot("Default");
        // Kept apart from both the camera and the places where the ball is put, so the point's
        // position shows which target it follows.
        defaultTarget->SetPosition({0, 1, -2});
        listener = camera->AddComponent<InSceneListener>();
        level.Wire(listener->BallCore, level.ball);
        level.Wire(listener->DefaultTarget, defaultTarget);
    }
    ~SoloLevel() {
        SaveLoadManager::SetMusic(true);
        SaveLoadManager::SetSounds(true);
    }

    tw::test::RecordingAudio rec{[] {
        auto b = std::make_shared<tw::AudioBank>();
        b->Load(tw::test::ContentFile("audio/bank.json"));
        return std::shared_ptr<const tw::AudioBank>(b);
    }()};  // outlives the level's world
    tw::test::ball::BallLevel level;
    MusicPlayer* player = nullptr;
    SoundPrompter* prompter = nullptr;
    tw::AudioListener* ears = nullptr;
    InSceneListener* listener = nullptr;
    tw::Node* defaultTarget = nullptr;
};

using tw::test::Sounding;

}  // namespace

TEST(SoloLevelSound, ALevelAloneStartsItsOwnMusicWithItsOwnSwitches) {
    SoloLevel music(true);
    music.level.Start();
    music.level.Frame(2);
    EXPECT_TRUE(Sounding(music.player->Instance));
    EXPECT_FALSE(Sounding(music.prompter->AmbientInstance));

    // Built only after the first level has started, because its constructor turns off the music
    // switch that both levels share.
    SoloLevel silent(false);
    silent.level.Start();
    silent.level.Frame(2);
    float volume = -1.0f;
    silent.player->Instance.GetVolume(&volume);
    EXPECT_TRUE(Sounding(silent.player->Instance));
    EXPECT_FLOAT_EQ(volume, 0.0f);
    EXPECT_TRUE(Sounding(silent.prompter->AmbientInstance)) << "the level's own prompter fills the silence";
}

TEST(InSceneListener, AttenuationFollowsThePresentBallAndReturnsWhenItDies) {
    SoloLevel s(true);
    s.level.Start();
    // Takes the ball away without a death, so the test begins with no ball present and the default
    // target in use.
    s.level.ball->Remove(false);
    s.level.Frame();
    EXPECT_EQ(s.ears->AttenuationPosition(), s.defaultTarget->Position());

    s.level.ball->Summon();
    // Placed after Summon, so the ball is present when it gets its position. The height of 0.2 is
    // also the mark that the falling ball must drop below further down.
    s.level.PlaceBall({0.3f, 0.2f, 0});
    s.level.Frame();
    EXPECT_EQ(s.listener->ActiveTarget.Get(), s.level.ballNode);
    EXPECT_NEAR(glm::distance(s.ears->AttenuationPosition(), s.level.ballNode->Position()), 0.0f, 1e-5f);
    s.level.Frame(10);  // the ball falls; the point keeps up
    EXPECT_NEAR(glm::distance(s.ears->AttenuationPosition(), s.level.ballNode->Position()), 0.0f, 1e-5f);
    EXPECT_LT(s.ears->AttenuationPosition().y, 0.2f);

    // Death is a second way for the ball to go, besides Remove above, and has to bring the point
    // back to the default target just the same.
    s.level.ball->Dead();
    s.level.Frame();
    EXPECT_EQ(s.ears->AttenuationPosition(), s.defaultTarget->Position());
}
