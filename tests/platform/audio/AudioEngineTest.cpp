/*
 * Drives AudioSystem without real sound hardware and judges it by the sound it produces. A test
 * issues commands through event handles, emitters or the system itself, then runs the engine for a
 * stretch of simulated time, and measures level or high-frequency share in windows of the
 * recording. Commands issued between two runs take effect together at the next one, so a handle
 * can report Starting before anything has been mixed. Windows count seconds from the engine's
 * creation, so their bounds follow from the sum of the Run calls before them, and changing one
 * duration shifts the later windows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioEmitter.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#ifdef TW_COUNT_ALLOCATIONS
#include "support/alloc/AllocationCounter.h"
#endif

namespace tw::test {
namespace {

// A small bank: a short blip, a held tone, a tone chosen by a global parameter, a spatial click loop.
const char* kBank = R"({
  "parameters": {"Level": {"min": 0, "max": 1, "default": 1}, "Surface": {"min": 0, "max": 4, "default": 0}},
  "events": {
    "event:/Blip": {"layers": [{"synth": {"wave": "sine", "frequency": 1000, "attack": 0.001, "decay": 0.05, "gain": 0.5}}],
                    "modulate": [{"parameter": "Level", "target": "volume", "curve": [[0, 0], [1, 1]]}]},
    "event:/Hold": {"loop": true, "fadeOut": 0.5, "parameters": {"Bright": {"default": 0}},
                    "layers": [{"synth": {"wave": "saw", "frequency": 220, "attack": 0.001, "decay": 0.01, "sustain": 1, "release": 0.01,
                                          "filter": {"type": "lowpass", "cutoff": 500}, "gain": 0.4},
                                "modulate": [{"parameter": "Bright", "target": "cutoff", "curve": [[0, 1], [1, 16]]}]}]},
    "event:/Pick": {"layers": [{"synth": {"frequency": 300, "decay": 0.2}, "when": {"parameter": "Surface", "equals": 1}},
                               {"synth": {"frequency": 3000, "decay": 0.2}, "when": {"parameter": "Surface", "equals": 2}}]},
    "event:/Near": {"loop": true, "spatial": {"min": 1, "max": 10},
                    "layers": [{"synth": {"wave": "sine", "frequency": 500, "attack": 0.001, "decay": 0.01, "sustain": 1, "release": 0.01}}]}
  }})";

// Each instance starts with its own copy of the timeline at 0 and no events playing, so tests that
// loop over variants build a new one per pass.
struct Engine : RecordingAudio {
    Engine() : RecordingAudio(BankFromText(kBank)) {}
};

// The result code is dropped, so a call that writes nothing would read as Stopped. Where a dead
// handle matters, the tests ask IsValid instead.
PlaybackState StateOf(const EventInstance& e) {
    PlaybackState s = PlaybackState::Stopped;
    e.GetPlaybackState(&s);
    return s;
}

TEST(AudioEngine, OneShotPlaysEndsAndFreesItsSlotOnceReleased) {
    Engine e;
    EventInstance blip = e.audio->CreateInstance("event:/Blip");
    ASSERT_TRUE(blip.IsValid());
    EXPECT_EQ(StateOf(blip), PlaybackState::Stopped);
    blip.Start();
    EXPECT_EQ(StateOf(blip), PlaybackState::Starting);  // before the mixer has seen it
    e.Run(0.02);
    EXPECT_EQ(StateOf(blip), PlaybackState::Playing);
    e.Run(0.2);
    EXPECT_EQ(StateOf(blip), PlaybackState::Stopped);
    EXPECT_GT(e.Rms(0, 0.05), 0.05);
    // The blip decays within about 0.05 s and has no sustain, so from 0.1 s on the recording must
    // be silent.
    EXPECT_LT(e.Rms(0.1, 0.2), 1e-6);
    EXPECT_EQ(e.audio->LiveInstances(), 1u);  // stopped but not released: may be started again
    blip.Release();
    // Release alone does not free the slot; the instance is gone after the next run.
    e.Run(0.02);
    EXPECT_EQ(e.audio->LiveInstances(), 0u);
    EXPECT_FALSE(blip.IsValid());
    EXPECT_EQ(blip.Start(), AudioResult::InvalidHandle);
    // The slot's next user gets a new generation, so the stale handle stays dead.
    EventInstance next = e.audio->CreateInstance("event:/Blip");
    EXPECT_TRUE(next.IsValid());
    EXPECT_FALSE(blip.IsValid());
}

TEST(AudioEngine, PlayOneShotReleasesItselfAndMissingEventsAreLoggedOnce) {
    Engine e;
    LogCapture log;
    EXPECT_EQ(e.audio->PlayOneShot("event:/Blip"), AudioResult::Ok);
    EXPECT_EQ(e.audio->PlayOneShot("event:/Nope"), AudioResult::EventNotFound);
    EXPECT_EQ(e.audio->PlayOneShot("event:/Nope"), AudioResult::EventNotFound);
    // Both calls return the error, but the second adds no line, so an event requested every frame
    // cannot flood the log.
    EXPECT_EQ(log.CountContaining("no event \"event:/Nope\""), 1u);
    e.Run(0.3);
    EXPECT_GT(e.Rms(0, 0.05), 0.05);
    EXPECT_EQ(e.audio->LiveInstances(), 0u);
}

TEST(AudioEngine, StopFadesOrCutsAndALoopPlaysUntilStopped) {
    for (StopMode mode : {StopMode::AllowFadeOut, StopMode::Immediate}) {
        Engine e;
        EventInstance hold = e.audio->CreateInstance("event:/Hold");
        hold.Start();
        e.Run(1.0);
        EXPECT_EQ(StateOf(hold), PlaybackState::Playing);
        const double before = e.Rms(0.5, 1.0);
        EXPECT_GT(before, 0.05);
        hold.Stop(mode);
        // This is checked before the engine runs again: an immediate stop is reported at once,
        // while a fade reports Stopping until it is done.
        EXPECT_EQ(StateOf(hold),
                  mode == StopMode::Immediate ? PlaybackState::Stopped : PlaybackState::Stopping);
        e.Run(0.2);
        if (mode == StopMode::Immediate) {
            // The window starts 0.02 s after the stop at 1.0 s, which leaves room for the sound to
            // be cut.
            EXPECT_LT(e.Rms(1.02, 1.2), 1e-6);
            EXPECT_EQ(StateOf(hold), PlaybackState::Stopped);
        } else {
            EXPECT_GT(e.Rms(1.0, 1.1), before * 0.3);  // still audible while fading (0.5 s)
            EXPECT_LT(e.Rms(1.1, 1.2), before);
            EXPECT_EQ(StateOf(hold), PlaybackState::Stopping);
            // Together with the 0.2 s above this makes 0.7 s since the stop, past the event's fade
            // of 0.5 s.
            e.Run(0.5);
            EXPECT_EQ(StateOf(hold), PlaybackState::Stopped);
        }
    }
}

TEST(AudioEngine, ParametersShapeTheSoundAndApplyToTheStartOfTheSameFrame) {
    {
        Engine e;  // a global parameter scales the event's volume; 0 is silence
        // No run separates the parameter from the start, so the blip must begin with the new
        // value; if it began at the default of 1, its attack would be heard.
        e.audio->SetGlobalParameterByName("Level", 0.0f);
        e.audio->PlayOneShot("event:/Blip");
        e.Run(0.1);
        EXPECT_LT(e.Rms(), 1e-6);
        e.audio->SetGlobalParameterByName("Level", 0.5f);
        e.audio->PlayOneShot("event:/Blip");
        e.Run(0.1);
        const double half = e.Rms(0.1, 0.15);
        e.audio->SetGlobalParameterByName("Level", 1.0f);
        e.audio->PlayOneShot("event:/Blip");
        e.Run(0.1);
        // The three blips start at 0, 0.1 and 0.2 s, and both windows cover the first 0.05 s of
        // their blip. The same stretch of the same sound is compared, so the ratio is that of the
        // volumes, 1 / 0.5 = 2.
        EXPECT_NEAR(e.Rms(0.2, 0.25) / half, 2.0, 0.1);
        float v = 0;
        EXPECT_EQ(e.audio->GetGlobalParameter(e.audio->FindParameter("Level"), &v), AudioResult::Ok);
        EXPECT_EQ(v, 1.0f);
        EXPECT_EQ(e.audio->SetGlobalParameterByName("Nope", 1), AudioResult::ParameterNotFound);
        e.audio->SetGlobalParameterByName("Level", 7.0f);  // clamped to the declared range
        e.audio->GetGlobalParameter(e.audio->FindParameter("Level"), &v);
        EXPECT_EQ(v, 1.0f);
    }
    for (float surface : {1.0f, 2.0f}) {
        Engine e;  // a layer condition reads the value set in the same frame as the start
        e.audio->SetGlobalParameterByName("Surface", surface);
        e.audio->PlayOneShot("event:/Pick");
        e.Run(0.1);
        // The two layers sound at 300 and 3000 Hz, and 1500 Hz lies between them, so the share
        // above it tells which layer was chosen.
        const double high = e.HighShare(1500);
        if (surface == 1.0f)
            EXPECT_LT(high, 0.1);
        else
            EXPECT_GT(high, 0.6);
    }
    {
        Engine e;  // an instance's own parameter opens its filter
        EventInstance hold = e.audio->CreateInstance("event:/Hold");
        hold.Start();
        e.Run(0.5);
        EXPECT_EQ(hold.SetParameterByName("Bright", 1.0f), AudioResult::Ok);
        EXPECT_EQ(hold.SetParameterByName("Dark", 1.0f), AudioResult::ParameterNotFound);
        e.Run(0.5);
        // A saw at 220 Hz has most of its overtones held back by a low-pass at 500 Hz; with Bright
        // at 1 the curve gives 16 instead of 1 and lets more of them through. Both windows leave
        // out the first 0.1 s after the start or the change.
        EXPECT_GT(e.HighShare(1500, 0.6, 1.0), 2.5 * e.HighShare(1500, 0.1, 0.5));
        float v = 0;
        hold.GetParameterByName("Bright", &v);
        EXPECT_EQ(v, 1.0f);
    }
}

TEST(AudioEngine, VolumePauseAndResume) {
    Engine e;
    EventInstance hold = e.audio->CreateInstance("event:/Hold");
    // The volume is set before the start, so not even the attack may be heard.
    hold.SetVolume(0.0f);
    hold.Start();
    e.Run(0.3);
    EXPECT_LT(e.Rms(0.05, 0.3), 1e-6);
    EXPECT_EQ(StateOf(hold), PlaybackState::Playing);  // silent, but running
    hold.SetVolume(1.0f);
    e.Run(0.3);
    const double playing = e.Rms(0.4, 0.6);
    EXPECT_GT(playing, 0.05);
    e.audio->SetPaused(true);
    e.Run(0.3);
    // The pause falls at 0.6 s, and the window begins slightly later to leave out the transition.
    EXPECT_LT(e.Rms(0.62, 0.9), 1e-6);
    e.audio->SetPaused(false);
    e.Run(0.3);
    // Resuming at 0.9 s has to bring back the level from before the pause, within 10%, without a
    // new Start.
    EXPECT_NEAR(e.Rms(0.95, 1.2), playing, playing * 0.1);
}

TEST(AudioEngine, DistanceFromTheAttenuationPointLowersSpatialEvents) {
    World world;
    Node* ears = world.CreateScene("s").CreateRoot("ears");
    Node* point = ears->CreateChild("attenuation");
    auto* listener = ears->AddComponent<AudioListener>();
    // The listener's own node stays where it is throughout, so changes in level can only come from
    // the separate attenuation point.
    listener->AttenuationObject = point;
    Engine e;
    EventInstance near = e.audio->CreateInstance("event:/Near");
    near.Set3DPosition({0.5f, 0, 0});
    near.Start();
    const float distances[] = {0.5f, 4.0f, 12.0f};  // inside min, between, beyond max
    double level[3];
    for (int i = 0; i < 3; ++i) {
        // The sound sits at x = 0.5, so placing the point at 0.5 - d puts it exactly d away; for 4
        // that is x = -3.5.
        point->SetPosition({0.5f - distances[i], 0, 0});
        e.Run(0.3);
        // Each distance gets 0.3 s of sound, and the first 0.1 s is skipped so that the change
        // from the previous distance is not measured.
        level[i] = e.Rms(0.3 * i + 0.1, 0.3 * (i + 1));
    }
    EXPECT_GT(level[0], 0.1);
    EXPECT_LT(level[1], level[0] * 0.5);
    EXPECT_GT(level[1], level[0] * 0.2);
    EXPECT_LT(level[2], 1e-6);
}

TEST(AudioEngine, EmitterFollowsItsNodeAndReplaysItsEvent) {
    World world;
    Node* ears = world.CreateScene("s").CreateRoot("ears");
    ears->AddComponent<AudioListener>();
    Engine e;
    Node* box = ears->CreateChild("box");
    auto* emitter = box->AddComponent<AudioEmitter>();
    emitter->Event = "event:/Near";
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->Play();
    EXPECT_TRUE(emitter->IsPlaying());
    e.Run(0.3);
    const double close = e.Rms(0.1, 0.3);
    // Nothing is called on the emitter here: the running event has to pick up the node's new
    // position by itself.
    box->SetPosition({20, 0, 0});  // beyond the event's max distance
    e.Run(0.3);
    EXPECT_GT(close, 0.1);
    EXPECT_LT(e.Rms(0.4, 0.6), 1e-6);
    emitter->Stop();
    e.Run(0.3);
    EXPECT_FALSE(emitter->IsPlaying());
    // Destroying the node takes the emitter with it, and the event instance it held must be
    // released too, or its slot would stay in use.
    world.DestroyImmediate(box);
    e.Run(0.1);
    EXPECT_EQ(e.audio->LiveInstances(), 0u);
}

TEST(AudioEngine, AWavFileHoldsWhatWasMixed) {
    const std::string path = ::testing::TempDir() + "engine_test.wav";
    {
        // The block ends the audio system's life before the file is read, so that everything
        // buffered has been written and the header holds its final size.
        AudioSystem::Settings s;
        s.manualDevice = true;
        s.wavOut = path;
        AudioSystem audio(BankFromText(kBank), s);
        audio.PlayOneShot("event:/Blip");
        audio.Flush();
        audio.Pump(0.5);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte header is followed by 0.5 s at 48000 frames per second, which is 24000 frames of
    // two 16-bit samples, 4 bytes each.
    ASSERT_EQ(bytes.size(), 44u + 24000u * 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    // WAV sizes are little-endian. The top byte is widened to unsigned first, because shifting it
    // by 24 as an int could run into the sign bit.
    const uint32_t data =
        bytes[40] | bytes[41] << 8 | bytes[42] << 16 | static_cast<uint32_t>(bytes[43]) << 24;
    EXPECT_EQ(data, 24000u * 4u);
    int peak = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8)));
    EXPECT_GT(peak, 3000);
}

// A sound file asked for that cannot be made is an error the caller sees, never a silent success: a
// device (/dev/full swallows nothing), a folder, a missing folder.
TEST(AudioEngine, AWavFileThatCannotBeMadeIsReported) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "engine_wav_folder";
    std::filesystem::create_directories(dir);
    // The three paths fail in different ways: on Linux /dev/full can be opened but refuses writes
    // for lack of space, a folder cannot be opened as a file, and the last path has no parent
    // folder. The system is still built and pumped in each case, and the failure is read from it
    // afterwards.
    for (const std::filesystem::path& path :
         {std::filesystem::path("/dev/full"), dir, dir / "none" / "a.wav"}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        AudioSystem::Settings s;
        s.manualDevice = true;
        s.wavOut = path;
        AudioSystem audio(BankFromText(kBank), s);
        audio.PlayOneShot("event:/Blip");
        audio.Flush();
        audio.Pump(0.1);
        EXPECT_FALSE(audio.RecordingError().empty());
        std::string error;
        EXPECT_FALSE(audio.FinishRecording(error));
        EXPECT_EQ(error, audio.RecordingError());
    }
    // The failed recording must not have removed or replaced the folder that stood at its path.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// Every voice held at full level used to leave the stealer without a candidate (a crash on the audio
// thread); one of them now makes room.
TEST(AudioEngine, AFullPoolOfHeldVoicesMakesRoomForANewSound) {
    Engine e;
    std::vector<EventInstance> held;
    // Hold has a single layer, so each instance takes one voice and kMaxVoices of them fill the
    // pool exactly. At volume 0 they keep their voices while adding no sound, so anything heard
    // later comes from the newcomer.
    for (int i = 0; i < kMaxVoices; ++i) {  // every voice sustained at full level, all silenced
        held.push_back(e.audio->CreateInstance("event:/Hold"));
        held.back().SetVolume(0.0f);
        held.back().Start();
    }
    e.Run(0.2);
    // If the pool were not full here, the late event would find a free voice and the rest of the
    // test would prove nothing.
    ASSERT_EQ(e.audio->Mixer().ActiveVoiceCount(), kMaxVoices);
    EXPECT_LT(e.Rms(0.1, 0.2), 1e-6);
    EventInstance late = e.audio->CreateInstance("event:/Hold");
    late.Start();
    e.Run(0.2);
    EXPECT_EQ(StateOf(late), PlaybackState::Playing);
    // The count stays at the limit, so the new sound took over a voice rather than adding one.
    EXPECT_EQ(e.audio->Mixer().ActiveVoiceCount(), kMaxVoices);
    EXPECT_GT(e.Rms(0.3, 0.4), 0.05);  // the newcomer sounds in a stolen voice
}

#ifdef TW_COUNT_ALLOCATIONS
TEST(AudioEngine, MixingAllocatesNothing) {
    auto bank = ShippedBank();
    AudioSystem::Settings s;
    s.manualDevice = true;
    AudioSystem audio(bank, s);
    EventInstance music = audio.CreateInstance("event:/Music/Music");
    music.Start();
    for (int i = 0; i < 8; ++i)
        audio.PlayOneShot("event:/FoundrySounds/CoinsInsert");
    audio.PlayOneShot("event:/Music/Stingers/Stinger03");
    audio.Flush();
    audio.Pump(0.5);  // warm up: first notes, first voices
    // The change of level and the extra one-shot are issued and flushed before counting starts, so
    // that what is counted is the mixing and not the calls that request it.
    audio.SetGlobalParameterByName("MusicLevelSelect", 5);
    audio.PlayOneShot("event:/SFX/UI/LevelComplete/StarAppear/Star3Appear");
    audio.Flush();
    // Counting begins here, after the warm-up, so memory set aside on first use is not included;
    // from this point the mixer has to manage with what it already holds.
    AllocationScope scope;
    audio.Pump(3.0);  // a bar change, new notes, instrument voices, one-shots ending
    EXPECT_EQ(scope.Count(), 0u);
}
#endif

}  // namespace
}  // namespace tw::test
