/*
 * Tests the chain from music to motion: the music's timeline changes the static beat, the counter
 * raises DoBeat after its delay, and beat inputs turn DoBeat into an output that moves with the
 * fixed step. The first tests play music through BeatWorld on a virtual clock. The input tests
 * leave the music out and raise DoBeat themselves through Inputs, and the last test builds a level
 * around its hub to check winding down. With fixed frame times, beat times can be compared to
 * within about one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/AudioPaths.h"
#include "audio/MusicTrack.h"
#include "input/AdvancedBeatInput.h"
#include "input/BeatCounter.h"
#include "input/BeatFinger.h"
#include "input/BeatPulse.h"
#include "input/BeatSystem.h"
#include "level/LevelRig.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace {

// Drives a beat counter's physics step from the engine's fixed step, as the level hub does.
class Driver : public tw::Component {
public:
    Driver() : tw::Component(tw::TickFixedUpdate) {}
    std::vector<SceneObject*> objects;
    std::vector<double> beatChanges;
    int lastBeat = 0;

protected:
    void FixedUpdate() override {
        const float dt = GetWorld()->Time().FixedDeltaTime();
        for (SceneObject* o : objects) {
            // The step is called directly, so the object's DeltaTime has to be filled in first.
            o->DeltaTime = dt;
            o->CommenceFixedUpdate();
        }
        // A change is stamped with the fixed step that first sees it, so it can come up to 10 ms
        // late; the tolerance of 0.011 in the tests leaves room for one such step.
        if (BeatSystem::Beat() != lastBeat) beatChanges.push_back(GetWorld()->Time().Time());
        lastBeat = BeatSystem::Beat();
    }
};

// The music of the 120 BPM track on the manual device, in a world on a 10 ms virtual clock.
struct BeatWorld {
    BeatWorld() {
        tw::AudioSystem::Settings s;
        s.manualDevice = true;
        audio = std::make_unique<tw::AudioSystem>(tw::test::SharedShippedBank(), s);
        world.AddSystem(audio.get());
        world.Time().SetFixedFrameTime(0.01f);
        world.Time().SetFixedDeltaTime(0.01f);
        // The beat is static and would carry over from an earlier test. Starting at 0, like the
        // Driver's lastBeat, makes the first beat number count as a change.
        BeatSystem::beat = 0;
        node = world.CreateScene("level").CreateRoot("beats");
        system = node->AddComponent<BeatSystem>();
        counter = node->AddComponent<BeatCounter>();
        driver = node->AddComponent<Driver>();
        driver->objects.push_back(counter);
        audio->SetGlobalParameterByName(AudioPaths::MusicLevelSelect, 4);  // "Pendulum Run", 120 BPM
        music = audio->CreateInstance("event:/Music/Music");
        music.Start();
        system->AssignBeatEvent(music);
        counter->DoBeat.Subscribe(this, [this] { doBeats.push_back(world.Time().Time()); });
    }
    // Turns seconds into whole 10 ms frames, so 2.6 s is 260 frames. Rounding matters because a
    // plain cast would lose a frame when the division lands just under a whole number.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i)
            world.Frame(0.0);
    }
    std::unique_ptr<tw::AudioSystem> audio;  // outlives the world
    // Declared after the audio system because members are destroyed in reverse order: the world
    // was given a plain pointer to it and has to go first.
    tw::World world;
    tw::Node* node;
    BeatSystem* system;
    BeatCounter* counter;
    Driver* driver;
    tw::EventInstance music;
    std::vector<double> doBeats;
};

TEST(BeatCounter, DoBeatFollowsEachBeatChangeByTheTracksDelay) {
    MusicTrack track;
    track.BPM = 120;
    track.Delay = 0.5f;
    // The delay counts in beats: at 120 BPM a beat lasts 0.5 s, so half a beat is 0.25 s.
    EXPECT_FLOAT_EQ(track.RealDelay(), 0.25f);
    BeatWorld w;
    w.counter->_delay = track.RealDelay();  // a level played alone uses its own delay
    w.counter->Prepare();
    w.Run(3.0);
    ASSERT_GE(w.driver->beatChanges.size(), 5u);
    // Beats every 0.5 s of music; the in-bar number runs 1, 2, 3, 4, 1, ...
    for (size_t i = 1; i < w.driver->beatChanges.size(); ++i)
        EXPECT_NEAR(w.driver->beatChanges[i] - w.driver->beatChanges[i - 1], 0.5, 0.011);
    // The last beat change may still be waiting out its 0.25 s when the run ends, so one DoBeat
    // fewer is accepted.
    ASSERT_GE(w.doBeats.size(), w.driver->beatChanges.size() - 1);
    for (size_t i = 0; i < w.doBeats.size(); ++i)
        EXPECT_NEAR(w.doBeats[i] - w.driver->beatChanges[i], 0.25, 0.011) << "beat " << i;
    EXPECT_EQ(w.counter->OffsetBeat, static_cast<int>(w.doBeats.size()));
}

TEST(BeatCounter, CountInSwallowsTheFirstBeatChanges) {
    BeatWorld w;
    w.counter->InitialCountIn = 4;
    w.counter->Prepare();
    w.Run(2.6);  // beat changes at 0, 0.5, 1.0, 1.5 and 2.0 s
    // The change at 2.5 s also falls inside the run and makes six. The count-in takes the first
    // four, which leaves indexes 4 and 5 to raise DoBeat.
    ASSERT_EQ(w.driver->beatChanges.size(), 6u);
    ASSERT_EQ(w.doBeats.size(), 2u);
    EXPECT_NEAR(w.doBeats[0], w.driver->beatChanges[4], 0.011);
}

TEST(BeatSystem, PausedMusicStopsTheBeatsAndAReplacedContextIsNotReused) {
    BeatWorld w;
    w.counter->Prepare();
    w.Run(1.05);
    // The mark for both halves of the test: the count must not move during a paused second and
    // must grow after the music resumes.
    const size_t beats = w.driver->beatChanges.size();
    w.audio->SetPaused(true);
    w.Run(1.0);
    EXPECT_EQ(w.driver->beatChanges.size(), beats);
    w.audio->SetPaused(false);
    // Kept for its address only; nothing is read through it after the second assignment.
    BeatSystem::TimelineInfo* first = w.system->timelineInfo;
    w.system->AssignBeatEvent(w.music);  // a second activation attaches a fresh context
    EXPECT_NE(w.system->timelineInfo, first);
    w.Run(1.0);
    EXPECT_GT(w.driver->beatChanges.size(), beats);
    EXPECT_EQ(w.system->timelineInfo->currentMusicBeat.load(), BeatSystem::Beat());
    EXPECT_EQ(BeatSystem::Marker(), "A");  // the track's first marker, at its start
}

// Beat inputs, driven by raising the counter's DoBeat directly on a fixed 10 ms step.
struct Inputs {
    tw::World world;
    tw::Node* node = world.CreateScene("level").CreateRoot("inputs");
    BeatCounter* counter = node->AddComponent<BeatCounter>();
    template <class T>
    T* Add() {
        T* t = node->AddComponent<T>();
        // Has to be set before the test calls Activate, which logs an error when there is no
        // counter.
        t->BeatCounter = counter;
        return t;
    }
    // Steps one object by hand without running the world, so exactly 0.01 s passes per step and
    // beats come only when a test raises them.
    static void Step(SceneObject* o, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            o->DeltaTime = 0.01f;
            o->CommenceFixedUpdate();
        }
    }
};

// With four phases, eight beats run the program twice: up on the first and fifth beats, down on
// the third and seventh. At speed 2 each motion takes half a second, which is one beat.
TEST(AdvancedBeatInput, ProgramRisesAndFallsOnItsBeats) {
    Inputs in;
    auto* input = in.Add<AdvancedBeatInput>();
    input->Phases = 4;
    input->Beat1 = AdvancedBeatInput::OutputChangeProgram::Up;
    input->Beat3 = AdvancedBeatInput::OutputChangeProgram::Down;
    input->IncreaseSpeed = input->DecreaseSpeed = 2;
    std::vector<bool> changes;
    input->Changed.Subscribe(&changes, [&](bool up) { changes.push_back(up); });
    input->Activate();
    std::vector<float> outputAtBeat;
    for (int beat = 0; beat < 8; ++beat) {  // 120 BPM: 0.5 s per beat
        in.counter->DoBeat.Raise();
        // Taken after the raise but before any step, so each entry shows what the beats before it
        // left behind: index 2 follows a full second of steps.
        outputAtBeat.push_back(input->Output);
        Inputs::Step(input, 25);
        // On the beats that start a rise, 25 steps are 0.25 s, which at 2 per second gives 0.5.
        if (beat % 4 == 0) {
            EXPECT_NEAR(input->Output, 0.5f, 0.011f) << "rising at 2 per second";
        }
        Inputs::Step(input, 25);
    }
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_NEAR(outputAtBeat[2], 1.0f, 0.021f);  // reached 1 half a second after beat 1
    EXPECT_NEAR(outputAtBeat[4], 0.0f, 0.021f);
    EXPECT_NEAR(input->CumulativeOutput, 4.0f, 0.2f);  // two rises and two falls, each overshooting a step
    input->Deactivate();
    in.counter->DoBeat.Raise();  // lost while inactive
    EXPECT_EQ(changes.size(), 4u);
}

TEST(AdvancedBeatInput, EasingsAndWindingDown) {
    Inputs in;
    auto* input = in.Add<AdvancedBeatInput>();
    input->Easing = AdvancedBeatInput::Curve::Sin;
    input->Activate();
    input->Switch(true);
    // The peak has to be caught on the way: this curve ends where it began, so the last value
    // alone cannot tell a full swell from no motion.
    float peak = 0;
    for (int i = 0; i < 100; ++i) {
        Inputs::Step(input);
        peak = std::max(peak, input->Output);
    }
    EXPECT_NEAR(peak, 1.0f, 0.01f);
    EXPECT_NEAR(input->Output, 0.0f, 0.01f) << "one full rise swells 0 -> 1 -> 0";
    struct Case {
        AdvancedBeatInput::Curve curve;
        float t, expected;
    };
    // HalfSin reaches 0.5 halfway and 1 at the end, while Sin already peaks halfway. The SCurve
    // value fits 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    for (const Case& c : {Case{AdvancedBeatInput::Curve::Linear, 0.3f, 0.3f},
                          Case{AdvancedBeatInput::Curve::HalfSin, 0.5f, 0.5f},
                          Case{AdvancedBeatInput::Curve::HalfSin, 1.0f, 1.0f},
                          Case{AdvancedBeatInput::Curve::Sin, 0.5f, 1.0f},
                          Case{AdvancedBeatInput::Curve::SCurve, 0.25f, 0.15625f}}) {
        input->Easing = c.curve;
        EXPECT_NEAR(input->EasedOutput(c.t), c.expected, 1e-4f) << static_cast<int>(c.curve);
    }
    // From 1 with DecreaseSpeed 1, winding down falls 3.9 times faster: about 0.26 s.
    input->Easing = AdvancedBeatInput::Curve::Linear;
    // The finished rise showed as 0 under Sin; under Linear it shows as 1, the height from which
    // the fall is timed.
    Inputs::Step(input, 100);
    ASSERT_NEAR(input->Output, 1.0f, 1e-3f);
    input->WindingDown = true;
    int steps = 0;
    // A fall of 1 at 3.9 per second takes about 25.6 steps of 10 ms, so the 26th reaches zero. The
    // cap of 100 ends the loop if the output never gets there.
    while (input->Output > 0.0f && steps < 100)
        Inputs::Step(input), ++steps;
    EXPECT_EQ(steps, 26);
    input->Activate();  // the hub activating the level again clears it
    EXPECT_FALSE(input->WindingDown);
}

TEST(BeatFinger, PhasesTestTheBeatAgainstThePhaseBeforeIt) {
    Inputs in;
    auto* finger = in.Add<BeatFinger>();
    finger->UpBeat = 1;
    finger->DownBeat = 1;
    std::vector<bool> directions;
    // Subscribed before Activate, so a change raised by the activation itself would be recorded as
    // well.
    finger->ChangedDirection.Subscribe(&directions, [&](bool up) { directions.push_back(up); });
    finger->Activate();
    for (int beat = 0; beat < 3; ++beat)
        in.counter->DoBeat.Raise();
    EXPECT_EQ(directions, (std::vector<bool>{false, false, true}));
    // Both motions may run in one step; neither clears the other.
    finger->Output = 0.5f;
    // An output still at 0.5 means that the rise and the fall of this step cancelled out; had one
    // cleared the other, it would have moved.
    Inputs::Step(finger);
    EXPECT_FLOAT_EQ(finger->Output, 0.5f);
}

TEST(BeatPulse, PulsesEveryIntervalAndOnlyOnceWithIntervalZero) {
    for (int interval : {2, 0}) {
        Inputs in;
        auto* pulse = in.Add<BeatPulse>();
        pulse->Speed = 10;
        pulse->Interval = interval;
        pulse->Activate();
        // At speed 10, five steps carry the pulse to 10 × 0.05 = 0.5. The next ten take it to the
        // top, where the tolerance of 0.11 allows for one step of 0.1.
        Inputs::Step(pulse, 5);
        EXPECT_NEAR(pulse->Output, 0.5f, 1e-4f) << "a new pulse starts at its first step";
        Inputs::Step(pulse, 10);
        EXPECT_NEAR(pulse->Output, 1.0f, 0.11f);
        // Two beats complete an interval of 2, so the pulse starts over and is back at 0.5 after
        // five steps.
        in.counter->DoBeat.Raise();
        in.counter->DoBeat.Raise();
        Inputs::Step(pulse, 5);
        if (interval == 2)
            EXPECT_NEAR(pulse->Output, 0.5f, 1e-4f);
        else
            EXPECT_NEAR(pulse->Output, 1.0f, 0.11f) << "Interval 0 never pulses again";
    }
}

TEST(BeatInput, MissingCounterIsLoggedOnActivationAndDeactivation) {
    tw::World world;
    // Added straight to the node and not through Inputs::Add, which would wire a counter. Activate
    // and Deactivate then each log the error once.
    auto* input = world.CreateScene("level").CreateRoot("n")->AddComponent<BeatPulse>();
    tw::LogCapture log;
    input->Activate();
    input->Deactivate();
    EXPECT_EQ(log.Count("<color=red>No beatCounter set</color>"), 2u);
}

TEST(SceneCore, WindsDownOnlyItsListedBeatInputsAndActivationClearsThem) {
    tw::World world;
    // Both pointers are filled in while the rig builds its scene, so they can be used once the rig
    // is constructed.
    AdvancedBeatInput* listed = nullptr;
    AdvancedBeatInput* unlisted = nullptr;
    tw::test::lifecycle::LevelRig level(
        world, 3, [&](tw::test::lifecycle::SceneBuilder& b, tw::Node& objects, SceneCore& hub) {
            listed = objects.CreateChild("Listed")->AddComponent<AdvancedBeatInput>();
            unlisted = objects.CreateChild("Other")->AddComponent<AdvancedBeatInput>();
            hub._beatInputs.resize(2);  // an emptied slot is skipped
            b.Wire(hub._beatInputs[0], listed);
        });
    world.Frame(0.0);  // played alone: prepared and activated
    ASSERT_TRUE(level.hub->IsActive);
    // A request only begins the winding down: the level stays active until DeactivateLevel, which
    // the test calls itself instead of waiting.
    level.hub->RequestDeactivate();
    EXPECT_TRUE(level.hub->IsActive);
    EXPECT_TRUE(listed->WindingDown);
    EXPECT_FALSE(unlisted->WindingDown);
    level.hub->DeactivateLevel();
    // Activating through the hub has to reach the input's own Activate, or it would enter the
    // level still winding down.
    level.hub->ActivateLevel();
    EXPECT_FALSE(listed->WindingDown);
}

}  // namespace
