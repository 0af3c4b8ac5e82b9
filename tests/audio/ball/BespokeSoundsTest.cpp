/*
 * Runs the contraption sound components on a small level and checks which emitters play, when they
 * fall silent and how the count from TimesPlayed grows. A test builds a BespokeLevel, wires
 * emitters and inputs into the sound it examines, and then calls Start, so wiring is complete
 * before activation. After that it taps and releases, changes a signal or raises an event, and
 * reads the emitters back. The sounds share the level's one prompter, whose switch decides whether
 * they are heard.
 */
#include <gtest/gtest.h>

#include "audio/BespokeAdvanced.h"
#include "audio/BespokeLoop.h"
#include "audio/BespokeOneshot.h"
#include "audio/BespokeParam.h"
#include "audio/BespokePulse.h"
#include "audio/NotchSounds.h"
#include "audio/SoundPrompter.h"
#include "audio/StopwatchSounds.h"
#include "input/AdvancedBeatInput.h"
#include "platform/audio/AudioEmitter.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "results/LevelStopwatch.h"
#include "support/BallLevel.h"

namespace {

using tw::test::ball::BallLevel;

// A level with the shipped bank on the manual device, the sounds switch, and emitters of the launcher's
// head, loop and tail.
struct BespokeLevel {
    BespokeLevel() {
        level.world.AddSystem(rec.audio.get());
        prompter = level.objects->CreateChild("Sounds")->AddComponent<SoundPrompter>();
        level.Wire(level.hub->SoundPrompter, prompter);
        tw::Node* sounds = level.objects->CreateChild("Emitters");
        head = Emitter(sounds, "event:/SFX/Contraptions/Launcher/Head");
        // A flipper event rather than a launcher one: it stands in wherever a sound takes a second
        // head, so the tests can tell which of the two heads was chosen.
        other = Emitter(sounds, "event:/SFX/Contraptions/Flipper/Release");
        loop = Emitter(sounds, "event:/SFX/Contraptions/Launcher/Loop");
        tail = Emitter(sounds, "event:/SFX/Contraptions/Launcher/Tail");
    }
    // Static and given its parent, so a test can also place an extra emitter outside the shared
    // group, as the motor test does.
    static tw::AudioEmitter* Emitter(tw::Node* parent, const char* event) {
        auto* e = parent->CreateChild(event)->AddComponent<tw::AudioEmitter>();
        e->Event = event;
        return e;
    }
    // Makes a new node per call, so two sounds in one test do not share a node.
    template <class T>
    T* Sound() {
        return level.objects->CreateChild("Bespoke")->AddComponent<T>();
    }
    // Starts, and each emitter's count of plays from now on.
    void Start() { level.Start(); }

    // Declared before the level and so destroyed after it: the level's world is handed a raw
    // pointer to this audio system and must go first.
    tw::test::RecordingAudio rec{tw::test::ShippedBank()};
    BallLevel level;
    SoundPrompter* prompter = nullptr;
    tw::AudioEmitter *head = nullptr, *other = nullptr, *loop = nullptr, *tail = nullptr;
};

TEST(BespokeOneshot, TapRestartsTheLoopWhichEndsWithTheTailWhenTheSignalReachesAnEnd) {
    BespokeLevel b;
    auto* sound = b.Sound<BespokeOneshot>();
    InputSource* signal = b.level.objects->CreateChild("Signal")->AddComponent<InputSource>();
    b.level.Wire(sound->Input, signal);
    b.level.Wire(sound->TapHeadSound, b.head);
    b.level.Wire(sound->ReleaseHeadSound, b.other);
    b.level.Wire(sound->LoopEmitter, b.loop);
    b.level.Wire(sound->TailEmitter, b.tail);
    b.Start();
    b.level.Tap();
    EXPECT_TRUE(b.loop->IsPlaying());
    EXPECT_TRUE(b.head->IsPlaying());
    // The count covers the loop as well as the head, so one tap adds two.
    EXPECT_EQ(sound->TimesPlayed(), 2);
    b.level.Release();
    EXPECT_TRUE(b.other->IsPlaying()) << "its own release sound";
    EXPECT_EQ(sound->TimesPlayed(), 4) << "and the loop once more";
    b.level.Tap();
    EXPECT_EQ(sound->TimesPlayed(), 6) << "the loop and the head again: a restart";
    EXPECT_TRUE(b.loop->IsPlaying());
    // Already at an end, but the signal has not yet been seen between the ends, so this is no
    // arrival.
    signal->Output = 1.0f;
    b.level.Frame(3);
    EXPECT_TRUE(b.loop->IsPlaying()) << "never inside the band yet: no tail";
    EXPECT_FALSE(b.tail->IsPlaying());
    // One frame in the middle arms the tail. The next value, 0.995, counts as the end although it
    // is short of 1.
    signal->Output = 0.5f;
    b.level.Frame();
    signal->Output = 0.995f;
    b.level.Frame();
    EXPECT_FALSE(b.loop->IsPlaying());
    EXPECT_TRUE(b.tail->IsPlaying());
    // The signal rests at the end for three more frames. An unchanged count shows that arriving
    // triggers the tail, not being there.
    const int played = sound->TimesPlayed();
    b.level.Frame(3);
    EXPECT_EQ(sound->TimesPlayed(), played) << "once per arrival";
}

TEST(BespokeAdvanced, NoHeadWhileTheLoopPlaysAndNoTailWithoutIt) {
    BespokeLevel b;
    auto* sound = b.Sound<BespokeAdvanced>();
    auto* beat = b.level.objects->CreateChild("Beat")->AddComponent<AdvancedBeatInput>();
    b.level.Wire(sound->Input, beat);
    b.level.Wire(sound->HeadSound, b.head);
    b.level.Wire(sound->HeadSound_Down, b.other);
    b.level.Wire(sound->LoopEmitter, b.loop);
    b.level.Wire(sound->TailSound, b.tail);
    b.Start();
    // Raised directly on the beat, with no finger involved. False selects the down head because
    // one is wired.
    beat->Changed.Raise(false);
    EXPECT_TRUE(b.loop->IsPlaying());
    EXPECT_TRUE(b.other->IsPlaying()) << "falling: the down head";
    EXPECT_FALSE(b.head->IsPlaying());
    // True would select the other head, so an unchanged count proves that the playing loop holds
    // it back.
    const int played = sound->TimesPlayed();
    beat->Changed.Raise(true);
    EXPECT_EQ(sound->TimesPlayed(), played) << "the loop already plays: no head sound";
    sound->StopSound();
    EXPECT_FALSE(b.loop->IsPlaying());
    EXPECT_TRUE(b.tail->IsPlaying());
    // Silences the tail by hand; otherwise it could still be sounding from the first stop and hide
    // what the second one does.
    b.tail->Stop();
    sound->StopSound();
    EXPECT_FALSE(b.tail->IsPlaying()) << "loop not playing: no tail";
}

TEST(BespokeSound, SoundsOffAtActivationSilenceTheLevelUntilItIsActivatedAgain) {
    BespokeLevel b;
    auto* pulse = b.Sound<BespokePulse>();
    b.level.Wire(pulse->Emitter, b.head);
    // Must precede Start, which activates the level and with it fixes the switch for the sounds.
    b.prompter->IsEnabled = false;
    b.Start();
    b.level.Tap();
    b.level.Release();
    EXPECT_FALSE(b.head->IsPlaying());
    b.prompter->IsEnabled = true;
    b.level.Tap();
    b.level.Release();
    EXPECT_FALSE(b.head->IsPlaying()) << "sampled at activation";
    // The switch has been on since before the last tap, but the sound reads it again only through
    // this new activation.
    b.level.hub->DeactivateLevel();
    b.level.hub->ActivateLevel();
    b.level.Tap();
    EXPECT_TRUE(b.head->IsPlaying());
    // One, not three: the two taps made while silenced were not counted.
    EXPECT_EQ(pulse->TimesPlayed(), 1);
}

TEST(BespokeLoop, ModesFollowTheFinger) {
    using M = BespokeLoop::Mode;
    // The expected state of the loop one frame after the start, after the tap and after the
    // release. OnTap, for example, reads false, true, false.
    struct Case {
        M mode;
        bool atStart, held, released;
    };
    const Case cases[] = {{M::Constant, true, true, true},
                          {M::OnTap, false, true, false},
                          {M::OnRelease, false, false, true},
                          {M::OnBoth, true, true, true}};
    // A fresh level for each mode, so a loop left running by one case cannot satisfy the next.
    for (const Case& c : cases) {
        BespokeLevel b;
        auto* sound = b.Sound<BespokeLoop>();
        sound->Loop = c.mode;
        b.level.Wire(sound->LoopEmitter, b.loop);
        b.Start();
        b.level.Frame();
        EXPECT_EQ(b.loop->IsPlaying(), c.atStart) << static_cast<int>(c.mode);
        b.level.Tap();
        EXPECT_EQ(b.loop->IsPlaying(), c.held) << static_cast<int>(c.mode);
        b.level.Release();
        EXPECT_EQ(b.loop->IsPlaying(), c.released) << static_cast<int>(c.mode);
        // Matters for the modes whose loop is still sounding after the release; the OnTap loop is
        // silent by now.
        b.level.hub->DeactivateLevel();
        b.level.Frame();
        EXPECT_FALSE(b.loop->IsPlaying()) << "stopped with the level";
    }
}

TEST(BespokeLoop, ConstantWithoutAnEmitterSaysSo) {
    BespokeLevel b;
    b.Sound<BespokeLoop>();
    b.Sound<BespokePulse>();
    // Captures from before Start, since the messages come while the level starts. The colour
    // markup is part of the text compared.
    tw::LogCapture log;
    b.Start();
    EXPECT_EQ(log.Count("<color=red>Assign loop emitter</color>"), 1u);
    EXPECT_EQ(log.Count("<color=red>ASSIGN EMITTER</color>"), 1u);
}

TEST(BespokeParam, FingerSetsTheEmittersParameter) {
    BespokeLevel b;
    auto* sound = b.Sound<BespokeParam>();
    sound->ParamName = "Speed";
    tw::AudioEmitter* motor = BespokeLevel::Emitter(b.level.objects, "event:/SFX/Contraptions/Motor/Loop");
    b.level.Wire(sound->Emitter, motor);
    b.Start();
    // Starts at a value that neither check accepts, so a read that left it untouched would fail
    // the first one.
    float v = -1.0f;
    b.level.Tap();
    motor->Instance().GetParameterByName("Speed", &v);
    EXPECT_EQ(v, 1.0f);
    b.level.Release();
    motor->Instance().GetParameterByName("Speed", &v);
    EXPECT_EQ(v, 0.0f);
}

TEST(StopwatchAndNotchSounds, TickWhileCountingAndClickOnCall) {
    BespokeLevel b;
    auto* watch = b.level.objects->CreateChild("Stopwatch")->AddComponent<LevelStopwatch>();
    auto* ticking = b.Sound<StopwatchSounds>();
    b.level.Wire(ticking->Stopwatch, watch);
    b.level.Wire(ticking->LoopEmitter, b.loop);
    auto* notch = b.Sound<NotchSounds>();
    b.level.Wire(notch->Emitter, b.head);
    b.Start();
    watch->StartCounting.Raise();
    EXPECT_TRUE(b.loop->IsPlaying());
    watch->PauseCounting.Raise();
    EXPECT_FALSE(b.loop->IsPlaying());
    // Counts again after the pause, so that the stop below has a playing loop to silence.
    watch->StartCounting.Raise();
    watch->StopCounting.Raise();
    EXPECT_FALSE(b.loop->IsPlaying());
    notch->PlayClickSound();
    EXPECT_TRUE(b.head->IsPlaying());
}

}  // namespace
