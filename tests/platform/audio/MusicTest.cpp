/*
 * Plays the shipped music on the manual device and checks it in two ways: by the beats and markers
 * reported through the callback, and by the recorded sound itself. MusicRun starts a track with
 * its own Timeline as user data, Run mixes it, and Record appends what the callback delivers.
 * Expected positions are sample counts at 48000 Hz worked out from each track's tempo, so a change
 * of mixing rate would break them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioFixture.h"

namespace tw::test {
namespace {

// What Record has seen, in order of arrival. A marker's name and sample share an index in their
// two vectors, so they are pushed together.
struct Timeline {
    std::vector<TimelineBeatProperties> beats;
    std::vector<std::string> markers;
    std::vector<uint64_t> markerSamples;
};

AudioResult Record(AudioCallbackType type, EventInstance instance, void* parameters) {
    void* data = nullptr;
    // An instance without user data is ignored; the Timeline is reached through that pointer
    // alone.
    if (instance.GetUserData(&data) != AudioResult::Ok || !data) return AudioResult::Ok;
    auto* t = static_cast<Timeline*>(data);
    // The properties are copied, so the Timeline holds no pointer into the callback's parameters.
    if (type == CallbackTimelineBeat) t->beats.push_back(*static_cast<TimelineBeatProperties*>(parameters));
    if (type == CallbackTimelineMarker) {
        const auto* m = static_cast<TimelineMarkerProperties*>(parameters);
        t->markers.emplace_back(m->name);
        t->markerSamples.push_back(m->sample);
    }
    return AudioResult::Ok;
}

struct MusicRun : RecordingAudio {
    MusicRun() : RecordingAudio(Bank()) {}
    static std::shared_ptr<const AudioBank> Bank() {
        // Loaded on the first call and shared by each later run, so a test that loops over tracks
        // reads the bank once.
        static auto bank = ShippedBank();
        return bank;
    }
    EventInstance Start(float track) {
        // The track is chosen before the instance exists, and user data and callback are set
        // before Start, so the beat at sample 0 is already recorded for the right track.
        audio->SetGlobalParameterByName("MusicLevelSelect", track);
        audio->SetGlobalParameterByName("GameboyFilter", 1);  // clear, as in play
        music = audio->CreateInstance("event:/Music/Music");
        music.SetUserData(&timeline);
        music.SetCallback(Record, CallbackTimelineBeat | CallbackTimelineMarker);
        music.Start();
        return music;
    }
    EventInstance music;
    Timeline timeline;
};

TEST(Music, EveryTrackReportsEachBeatAtTheSampleItsTempoGives) {
    const auto& bank = *MusicRun::Bank();
    std::set<float> tempos;
    for (int track = 0; track < 12; ++track) {
        MusicRun run;
        run.Start(static_cast<float>(track));
        run.Run(4.0);
        const MusicTrackData& data = bank.tracks[static_cast<size_t>(track)];
        tempos.insert(data.bpm);
        const double samplesPerBeat = 48000.0 * 60.0 / data.bpm;
        // Beats fall at 0, 1, 2... times the beat length, and those before the end count. At 96
        // BPM a beat is 30000 samples, and 192000 / 30000 = 6.4 gives 7 beats, the last at 180000.
        ASSERT_EQ(run.timeline.beats.size(), static_cast<size_t>(std::ceil(4.0 * 48000 / samplesPerBeat)))
            << data.name;
        for (size_t i = 0; i < run.timeline.beats.size(); ++i) {
            const auto& b = run.timeline.beats[i];
            // Rounded from the exact product, so errors must not add up. At 132 BPM beat 3 is at
            // 65454.55, thus 65455, while three rounded beats of 21818 would give 65454.
            EXPECT_EQ(b.sample, static_cast<uint64_t>(std::llround(i * samplesPerBeat)))
                << data.name << " beat " << i;
            // Beat and bar count from 1: in 4/4, i = 5 is beat 2 of bar 2.
            EXPECT_EQ(b.beat, static_cast<int>(i % static_cast<size_t>(data.beatsPerBar)) + 1);
            EXPECT_EQ(b.bar, static_cast<int>(i / static_cast<size_t>(data.beatsPerBar)) + 1);
            EXPECT_EQ(b.tempo, data.bpm);
            EXPECT_EQ(b.timeSignatureUpper, data.beatsPerBar);
        }
        ASSERT_FALSE(run.timeline.markers.empty());
        EXPECT_EQ(run.timeline.markers[0], "A");
        EXPECT_EQ(run.timeline.markerSamples[0], 0u);
    }
    EXPECT_EQ(tempos.size(), 12u) << "each level's track has its own tempo";
}

// Onsets of the rendered audio (a jump of the 5 ms energy envelope) must sit where the track's notes
// start, and many beats must have one: the notes really sound where the beats are reported.
TEST(Music, RenderedTrackIsAudibleAndItsOnsetsFallOnTheBeats) {
    for (int track : {0, 1, 5, 10}) {
        MusicRun run;
        run.Start(static_cast<float>(track));
        run.Run(8.0);
        const MusicTrackData& data = MusicRun::Bank()->tracks[static_cast<size_t>(track)];
        EXPECT_GT(run.Rms(), 0.02) << data.name;
        EXPECT_LT(run.Peak(), 1.0) << data.name;
        // Energy of the high-passed signal (a bass period is longer than a window) in 10 ms windows.
        const int window = 480;
        SvfFilter a, b;
        a.SetCutoff(300.0f, 0.707f, 48000.0f);
        b = a;
        std::vector<double> energy;
        double e = 0;
        for (size_t k = 0; k < run.Frames(); ++k) {
            const float h = b.Process(a.Process(run.samples[2 * k]).high).high;
            e += static_cast<double>(h) * h;
            if ((k + 1) % window == 0) energy.push_back(e), e = 0;
        }
        std::vector<size_t> onsets;
        // An onset needs three earlier windows to compare with, so the very first note is not
        // detected. The floor, a mean square of 1e-5, keeps tiny changes in near silence from
        // counting as jumps.
        for (size_t w = 3; w < energy.size(); ++w)
            if (energy[w] > 3.0 * std::max({energy[w - 1], energy[w - 2], energy[w - 3]}) &&
                energy[w] > 1e-5 * window)
                onsets.push_back(w * window);
        const double perTick = 48000.0 * 60.0 / (data.bpm * kTicksPerBeat);
        std::vector<double> noteStarts;
        // The track repeats within the recording, so its note starts are laid out again for each
        // pass.
        const double loop = data.lengthTicks * perTick;
        for (double base = 0; base < run.Frames(); base += loop)
            for (const auto& ev : data.events)
                if (ev.on) noteStarts.push_back(base + ev.tick * perTick);
        // A note-on sounds from the next 64-frame slice; its attack reaches the detector within the next
        // windows.
        auto nearNote = [&](double at) {
            // An onset is stamped with the start of its window and so may precede its note: a note
            // at frame 1000 falls in the window starting at 960.
            for (double n : noteStarts)
                if (at >= n - window && at <= n + 3.0 * window) return true;
            return false;
        };
        size_t onNotes = 0;
        for (size_t at : onsets)
            onNotes += nearNote(static_cast<double>(at)) ? 1 : 0;
        ASSERT_GT(onsets.size(), 8u) << data.name;
        EXPECT_GT(static_cast<double>(onNotes) / static_cast<double>(onsets.size()), 0.9)
            << data.name << ": " << onNotes << " of " << onsets.size();
        // Many beats show an onset: a 40 ms window around each beat would catch one by chance less than
        // one time in six.
        const double beat = 48000.0 * 60.0 / data.bpm;
        int beats = 0, heard = 0;
        for (double at = beat; at + beat < run.Frames(); at += beat, ++beats)
            for (size_t onset : onsets)
                if (onset + window >= at && onset <= at + 3.0 * window) {
                    ++heard;
                    break;
                }
        // At least 40 percent in whole numbers: track 0 at 96 BPM has 11 beats counted here, so 5
        // must be heard.
        EXPECT_GE(heard * 10, beats * 4) << data.name << ": " << heard << " of " << beats;
    }
}

TEST(Music, SelectingAnotherTrackSwitchesOnTheNextBar) {
    MusicRun run;
    run.Start(0);  // 96 BPM, 4/4: a bar is 2.5 s
    run.Run(1.0);
    run.audio->SetGlobalParameterByName("MusicLevelSelect", 3);  // 112 BPM
    run.Run(4.0);
    const auto& beats = run.timeline.beats;
    size_t first = 0;
    // Finds the first beat of the new track by its tempo; the old one gives four, at 0, 30000,
    // 60000 and 90000.
    while (first < beats.size() && beats[first].tempo == 96.0f)
        ++first;
    ASSERT_LT(first, beats.size());
    EXPECT_EQ(first, 4u) << "the old track finishes its bar";
    EXPECT_EQ(beats[first].sample, 120000u);  // bar 2 of the old track
    EXPECT_EQ(beats[first].bar, 1);
    EXPECT_EQ(beats[first].beat, 1);
    EXPECT_EQ(beats[first].tempo, 112.0f);
    // Samples run on across the switch while bar and beat restart: the next beat comes 25714
    // samples after 120000.
    EXPECT_EQ(beats[first + 1].sample - beats[first].sample,
              static_cast<uint64_t>(std::llround(48000.0 * 60 / 112)));
}

TEST(Music, MenuFilterAndSettingsDuckShapeTheMusic) {
    struct Take {
        double rms, high;
    };
    auto take = [](float gameboy, float menu) {
        MusicRun run;
        run.Start(1);
        // Set before the first Run, so these values replace the one from Start before anything is
        // mixed. The first half second is left out of the measurements.
        run.audio->SetGlobalParameterByName("GameboyFilter", gameboy);
        run.audio->SetGlobalParameterByName("MenuOpen", menu);
        run.Run(5.0);
        return Take{run.Rms(0.5, 5.0), run.HighShare(6000, 0.5, 5.0)};
    };
    const Take play = take(1, 0), menus = take(0, 0), settings = take(1, 1);
    EXPECT_LT(settings.rms, play.rms * 0.6) << "ducked while the settings are open";
    // The high part is a share of the energy, so turning the volume down alone would not lower it;
    // this shows the filtering apart from the duck.
    EXPECT_LT(settings.high, play.high * 0.2) << "and muffled";
    // In the menus the band is narrowed and the samples crushed: the clean highs go, grit comes in.
    EXPECT_GT(menus.rms, play.rms * 0.3);
    EXPECT_NE(menus.high, play.high);
}

TEST(Music, PauseHoldsTheTimelineAndResumeGoesOn) {
    MusicRun run;
    run.Start(0);
    run.Run(1.0);
    const size_t beforePause = run.timeline.beats.size();
    run.audio->SetPaused(true);
    run.Run(2.0);
    EXPECT_EQ(run.timeline.beats.size(), beforePause);
    // The 50 ms after the pause are not measured, which leaves the sound time to die away.
    EXPECT_LT(run.Rms(1.05, 3.0), 1e-6);
    run.audio->SetPaused(false);
    run.Run(1.0);
    ASSERT_GT(run.timeline.beats.size(), beforePause);
    // The timeline resumes where it stood: the next beat is 0.625 s of music after the last one.
    EXPECT_EQ(run.timeline.beats[beforePause].sample - run.timeline.beats[beforePause - 1].sample, 30000u);
}

}  // namespace
}  // namespace tw::test
