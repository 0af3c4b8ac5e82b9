/*
 * Checks how the ball's contact, speed and hits turn into a roll loop, global audio parameters and
 * haptic pulses. Sensors ride on the ball and probe named layers; they and BallSounds are wired to
 * one BallSoundManager, and the results are read from the audio system or the haptics record.
 * SoundLevel builds the level, and a test adds sensors and sets their fields before Start, then
 * places the ball and runs frames. Calls such as PlayHitSound, ForceGround or Remove take effect
 * at once and are checked without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/BallSoundManager.h"
#include "audio/BallSounds.h"
#include "audio/CheckIfRolling.h"
#include "audio/HapticPrompter.h"
#include "audio/InnerSoundTrigger.h"
#include "audio/LockListenerToBall.h"
#include "audio/RollSurfaceChanger.h"
#include "audio/SilentRollZone.h"
#include "audio/SoundPrompter.h"
#include "level/TriggerZone.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/LayerNames.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/services/Haptics.h"
#include "support/BallLevel.h"

namespace {

using tw::test::ball::BallLevel;

// A level with the ball's sounds and the shipped bank on the manual device, the layers of the shipped
// physics settings, and a floor on the "Machine" layer.
struct SoundLevel {
    SoundLevel() {
        haptics = level.objects->CreateChild("Haptics")->AddComponent<HapticPrompter>();
        level.Wire(level.hub->HapticPrompter, haptics);
        // Layer names must be loaded before the NameToLayer calls below can find "Ball" and
        // "Machine". The table is process-wide, so the destructor resets it.
        tw::LoadLayerNames(tw::test::ContentFile("physics.json"));
        level.world.AddSystem(rec.audio.get());
        level.ballNode->SetLayer(tw::Layers::NameToLayer("Ball"));
        // Centred at -0.05 and 0.1 thick, so its top lies at y = 0 and a ball placed at
        // kBallRadius just touches it.
        tw::Node* floor = level.Box("Floor", {0.0f, -0.05f, 0.0f}, {2.0f, 0.1f, 0.2f});
        floor->SetLayer(tw::Layers::NameToLayer("Machine"));
        events = level.ballNode->AddComponent<BallSoundManager>();
        sounds = level.ball->GetNode()->AddComponent<BallSounds>();
        level.Wire(sounds->BallObj, level.ballObj);
        level.Wire(sounds->BallSoundManager, events);
    }
    ~SoundLevel() { tw::Layers::ResetToBuiltIn(); }
    // A sensor of kind S riding on the ball, probing the "Machine" layer.
    template <class S>
    S* Sensor(const char* name) {
        // As a child of the ball's node, the sensor moves with the ball. Layers and other fields
        // may still be changed on the returned pointer, as long as that happens before Start.
        auto* s = level.ballNode->CreateChild(name)->AddComponent<S>();
        s->HitLayers = {"Machine"};
        level.Wire(s->BallObj, level.ballObj);
        level.Wire(s->BallSoundManager, events);
        return s;
    }
    bool Rolling() const {
        tw::PlaybackState state = tw::PlaybackState::Stopped;
        sounds->RollInstance().GetPlaybackState(&state);
        // Starting counts as rolling because the instance has already been told to play. A roll
        // that is stopping or stopped does not count.
        return state == tw::PlaybackState::Playing || state == tw::PlaybackState::Starting;
    }
    float Global(const char* name) const {
        float v = -1.0f;
        rec.audio->GetGlobalParameter(rec.audio->FindParameter(name), &v);
        return v;
    }

    tw::test::RecordingAudio rec{tw::test::ShippedBank()};  // outlives the level's world
    BallLevel level;
    BallSoundManager* events = nullptr;
    BallSounds* sounds = nullptr;
    HapticPrompter* haptics = nullptr;
};

TEST(CheckIfRolling, RollSpeedFromSpeedAndSpin) {
    struct Case {
        float minSpeed, speed, spin, rollSpeed;
    };
    // Up to MinSpeed the result is 0.5 + 0.5 · creep · spin, with creep running from 0 at 0.006 to
    // 1 at 0.01. For speed 0.008 and spin 25 that is 0.5 + 0.5 · 0.5 · 0.5 = 0.625. Above MinSpeed
    // it is 1 + 3 · (speed - min) / (max - min), capped at 4, and spin no longer matters.
    const Case cases[] = {
        {0.006f, 0.006f, 45.0f, 0.5f},  // at or below 0.006 the spin does not count
        {0.006f, 0.0f, 100.0f, 0.5f},
        {0.006f, 2.0f, 0.0f, 4.0f},  // MaxSpeed and beyond
        {0.006f, 5.0f, 0.0f, 4.0f},
        {0.006f, 1.003f, 0.0f, 2.5f},    // half way between MinSpeed and MaxSpeed
        {0.009f, 0.008f, 45.0f, 0.75f},  // creeping at half the 0.006..0.01 step, spinning flat out
        {0.009f, 0.008f, 25.0f, 0.625f},
        {0.02f, 0.01f, 45.0f, 1.0f},
    };
    for (const Case& c : cases) {
        CheckIfRolling sensor;
        sensor.MinSpeed = c.minSpeed;
        EXPECT_NEAR(sensor.RollSpeed(c.speed, c.spin), c.rollSpeed, 1e-4f)
            << "min " << c.minSpeed << " speed " << c.speed << " spin " << c.spin;
    }
    CheckIfRolling flat;
    // Equal limits leave a range of width 0. A division by it could yield NaN, which fails
    // EXPECT_NEAR just as a wrong number does.
    flat.MinAngularSpeed = flat.MaxAngularSpeed = 10.0f;
    EXPECT_NEAR(flat.RollSpeed(0.0f, 50.0f), 0.5f, 1e-6f) << "equal thresholds give 0, no division";
}

TEST(CheckIfRolling, RollsWhileTheBallTouchesGroundAndFollowsItsSpeed) {
    SoundLevel s;
    auto* roll = s.Sensor<CheckIfRolling>("Roll");
    s.level.Start();
    s.level.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    s.level.Frame(3);
    EXPECT_TRUE(roll->IsGrounded());
    EXPECT_TRUE(roll->ReadOccupied);
    EXPECT_TRUE(s.Rolling());
    EXPECT_NEAR(s.Global("BallSpeed"), 0.5f, 1e-4f) << "at rest";
    s.level.ballRb->SetVelocity({1.0f, 0.0f, 0.0f});
    s.level.Frame(2);
    // The speed is read back instead of assuming 1.0, since contact with the floor may have
    // changed it. At exactly 1.0 the expected value would be 0.994 / 1.994 · 3 + 1, about 2.5.
    const float speed = s.level.ballObj->Speed;
    EXPECT_NEAR(s.Global("BallSpeed"), (speed - 0.006f) / (2.0f - 0.006f) * 3.0f + 1.0f, 0.02f);
    s.level.ballRb->SetVelocity({0.0f, 2.0f, 0.0f});  // thrown clear of the floor
    s.level.Frame(3);
    EXPECT_FALSE(roll->IsGrounded());
    EXPECT_FALSE(s.Rolling());
    s.level.Frame(40);
    EXPECT_TRUE(roll->IsGrounded()) << "landed again";
    EXPECT_TRUE(s.Rolling());
    s.level.ball->Remove(false);
    // No frame runs after Remove, so the sensor must let go of the ground within the call and not
    // at its next probe.
    EXPECT_FALSE(roll->IsGrounded()) << "a ball gone is off the ground";
    EXPECT_FALSE(s.Rolling());
}

TEST(CheckIfRolling, TheShippedRollIsSilentAtRestAndGrowsWithSpeed) {
    tw::test::RecordingAudio rec{tw::test::ShippedBank()};
    tw::EventInstance roll = rec.audio->CreateInstance("event:/SFX/Ball/BallRoll");
    // The speeds CheckIfRolling gives: 0.5 for a grounded ball at rest, 1 just moving, 4 at full speed.
    double level[3] = {};
    const float speeds[3] = {0.5f, 1.0f, 4.0f};
    rec.audio->SetGlobalParameterByName("BallSpeed", speeds[0]);
    roll.Start();
    for (int i = 0; i < 3; ++i) {
        rec.audio->SetGlobalParameterByName("BallSpeed", speeds[i]);
        const double from = static_cast<double>(rec.Frames()) / rec.SampleRate();
        rec.Run(0.5);
        // The first 0.1 s after each change is left out, so that what remains of the previous
        // speed's sound does not count towards the new level.
        level[i] = rec.Rms(from + 0.1, from + 0.5);
    }
    EXPECT_LT(level[0], 1e-4) << "a resting ball rolls audibly";
    EXPECT_GT(level[1], 1e-3);
    EXPECT_GT(level[2], 2.0 * level[1]);
}

TEST(CheckIfRolling, SoundsSwitchedOffKeepTheRollSilent) {
    SoundLevel s;
    auto* prompter = s.level.objects->CreateChild("Sounds")->AddComponent<SoundPrompter>();
    // Switched off before the level starts, so the roll is never allowed to begin. The sensor
    // still reports ground, which shows that the switch acts on the sound and not on the probing.
    prompter->IsEnabled = false;
    s.level.Wire(s.level.hub->SoundPrompter, prompter);
    auto* roll = s.Sensor<CheckIfRolling>("Roll");
    s.level.Start();
    s.level.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    s.level.Frame(3);
    EXPECT_TRUE(roll->IsGrounded());
    EXPECT_FALSE(s.Rolling());
    s.sounds->PlayHitSound(1.0f, false);
    // With sounds on, this same hit would set 2.98, so a value of 0 shows that the hit was dropped
    // before it reached the parameter.
    EXPECT_EQ(s.Global("BallImpactVelocity"), 0.0f) << "no knock either";
}

TEST(SoundSensor, ProbesOnlyTheNamedLayersAndUpwardWhenAsked) {
    SoundLevel s;
    // Without gravity the ball stays where it is put, which the later placement in mid-air depends
    // on.
    s.level.ballRb->UseGravity = false;
    // The underside is at 0.04 - 0.005 = 0.035 and the box spans x from 0.4 to 0.6, so a ball at x
    // = 0 has no ceiling above it and even the upward sensor finds nothing there.
    tw::Node* ceiling = s.level.Box("Ceiling", {0.5f, 0.04f, 0.0f}, {0.2f, 0.01f, 0.2f});
    ceiling->SetLayer(tw::Layers::NameToLayer("Decor"));
    auto* ground = s.Sensor<SoundSensor>("Ground");
    auto* decor = s.Sensor<SoundSensor>("Decor");
    decor->HitLayers = {"Decor", "NoSuchLayer"};
    auto* decorUp = s.Sensor<SoundSensor>("DecorUp");
    decorUp->HitLayers = {"Decor"};
    decorUp->CheckUp = true;
    s.level.Start();
    EXPECT_EQ(ground->CombinedMask(), 1u << tw::Layers::NameToLayer("Machine"));
    // The mask has one bit for each layer. An unknown name adds none, so it must not turn into a
    // bit for some other layer either.
    EXPECT_EQ(decor->CombinedMask(), 1u << tw::Layers::NameToLayer("Decor")) << "unknown names are skipped";
    s.level.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    s.level.Frame(2);
    EXPECT_TRUE(ground->IsGrounded());
    EXPECT_FALSE(decor->IsGrounded());
    EXPECT_FALSE(decorUp->IsGrounded());
    // 2.5 cm above the floor, 1 cm under the ceiling: out of reach of the downward probes.
    s.level.PlaceBall({0.5f, 0.025f, 0.0f});
    s.level.Frame(2);
    EXPECT_FALSE(ground->IsGrounded());
    EXPECT_TRUE(decorUp->IsGrounded());
    EXPECT_FALSE(decor->IsGrounded()) << "no probe of its own points up";
}

TEST(BallSounds, FullSpeedHitOnSurfaceTwoSetsTheImpactAndAsksForAPulse) {
    SoundLevel s;
    s.level.Start();
    EXPECT_EQ(s.sounds->CurrentSurface(), 2) << "DefaultSurface at Begin";
    EXPECT_NEAR(s.Global("RollSurfaceType"), 2.0f, 1e-6f);
    // The haptics record is static and may hold pulses from earlier, so it is emptied before
    // pulses are counted.
    tw::Haptics::ClearRecord();
    s.sounds->PlayHitSound(1.0f, false);
    EXPECT_TRUE(tw::Haptics::Recorded().empty()) << "not a haptic hit";
    s.sounds->PlayHitSound(1.0f, true);
    // Amplitude 1 · 0.7 (the prompter's light impact, which lies between 0.1 and 0.7) at surface 2's 3.0.
    ASSERT_EQ(tw::Haptics::Recorded().size(), 1u);
    EXPECT_EQ(tw::Haptics::Recorded()[0].preset, tw::HapticPreset::LightImpact);
    EXPECT_NEAR(s.Global("BallImpactVelocity"), 2.98f, 1e-5f);
    EXPECT_NEAR(s.Global("ImpactSurface"), 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(BallSounds::PulseFrequency(2), 3.0f);
    EXPECT_FLOAT_EQ(BallSounds::PulseFrequency(1), 0.9f);
    EXPECT_FLOAT_EQ(BallSounds::PulseFrequency(5), 0.7f);
    s.sounds->PlayHitSound(-0.5f, false);
    EXPECT_EQ(s.Global("BallImpactVelocity"), 0.0f) << "a negative speed gives 0";
    // An intensity of 1 already gives 2.98, and 3 gives no more, so 2.98 is the ceiling; negative
    // input ends at the floor of 0.
    EXPECT_EQ(BallSounds::ImpactVelocity(3.0f), 2.98f);
}

TEST(BallSounds, ADroppedBallKnocksAtItsImpactSpeed) {
    SoundLevel s;
    float reported = -1.0f;
    s.level.Start();
    // Keeps the latest hit only. The global parameter is overwritten in the same way, so after a
    // bounce both still describe the same contact.
    s.level.ballObj->BallHit.Subscribe(&s, [&reported](float intensity, bool) { reported = intensity; });
    s.level.PlaceBall({0.0f, 0.2f, 0.0f});
    s.level.Seconds(0.5f);
    ASSERT_GT(reported, 0.5f) << "about 2 m/s of a 2 m/s maximum";
    EXPECT_NEAR(s.Global("BallImpactVelocity"), BallSounds::ImpactVelocity(reported), 1e-5f);
}

TEST(RollSurfaceChanger, LeavingTheZoneRestoresTheDefaultSurfaceNotThePreviousOne) {
    SoundLevel s;
    // Set before Start because the default surface is applied at Begin. Default 3, earlier surface
    // 5 and zone 7 all differ, so the value after leaving shows which one was restored.
    s.sounds->DefaultSurface = 3;
    auto* zone = s.Sensor<RollSurfaceChanger>("Felt");
    zone->SurfaceType = 7;
    s.level.Start();
    s.sounds->ChangeRollSurface(5);
    // Contact is forced instead of simulated, so the ball needs no placing and no frames have to
    // run.
    zone->ForceGround();
    EXPECT_EQ(s.sounds->CurrentSurface(), 7);
    EXPECT_NEAR(s.Global("RollSurfaceType"), 7.0f, 1e-6f);
    zone->ForceUnground();
    EXPECT_EQ(s.sounds->CurrentSurface(), 3);
    s.sounds->PlayHitSound(0.5f, false);
    EXPECT_NEAR(s.Global("ImpactSurface"), 3.0f, 1e-6f) << "hits are coloured by the surface too";
}

TEST(SilentRollZone, MutesTheRollWhileTouching) {
    SoundLevel s;
    auto* silent = s.Sensor<SilentRollZone>("Silent");
    s.level.Start();
    s.level.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    s.level.Frame(2);
    EXPECT_EQ(s.Global("BallRollBlocked"), 1.0f);
    // Removing the ball while it touches must lift the block at once. If the parameter stayed at
    // 1, the roll would still be muted for the next ball.
    s.level.ball->Remove(false);
    EXPECT_FALSE(silent->IsGrounded());
    EXPECT_EQ(s.Global("BallRollBlocked"), 0.0f);
}

TEST(InnerSoundTriggerAndListener, BallInsideLevelAndTheListenerRideWithTheBall) {
    SoundLevel s;
    tw::Node* in = s.level.Box("In", {0.3f, 0.05f, 0.0f}, {0.05f, 0.05f, 0.05f}, true);
    in->AddComponent<TriggerZone>();
    // Entry picks the value written when the ball arrives: true gives 1, false gives 0. The boxes
    // are 0.05 wide and 0.3 apart, so the ball is never inside both.
    in->AddComponent<InnerSoundTrigger>()->Entry = true;
    tw::Node* out = s.level.Box("Out", {0.6f, 0.05f, 0.0f}, {0.05f, 0.05f, 0.05f}, true);
    out->AddComponent<TriggerZone>();
    out->AddComponent<InnerSoundTrigger>()->Entry = false;
    tw::Node* ears = s.level.objects->CreateChild("Ears");
    ears->AddComponent<LockListenerToBall>();
    s.level.Start();
    s.level.PlaceBall({0.3f, 0.05f, 0.0f});
    s.level.Frame(2);
    EXPECT_EQ(s.Global("BallInsideLevel"), 1.0f);
    EXPECT_LT(glm::distance(ears->Position(), s.level.ballNode->Position()), 1e-5f);
    s.level.PlaceBall({0.6f, 0.05f, 0.0f});
    s.level.Frame(2);
    EXPECT_EQ(s.Global("BallInsideLevel"), 0.0f);
    EXPECT_LT(glm::distance(ears->Position(), s.level.ballNode->Position()), 0.02f);
}

}  // namespace
