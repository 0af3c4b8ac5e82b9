/*
 * Feeds note text, bank JSON and track files to the audio loaders and checks both what they keep
 * and what they log. A fault costs the event or track that contains it while the rest of the bank
 * still loads, so the tests count the log lines as well as the surviving events. Tests that
 * involve track files first write them to a folder under the test's temporary directory and pass
 * that folder to LoadText, against which the bank's file names are resolved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioFixture.h"
#include "platform/os/Log.h"

namespace tw::test {
namespace {

TEST(NoteNotation, ReadsNotesRestsHoldsChordsAndAccents) {
    // The vectors run in parallel, one entry per step that sounds; rests and holds get no entry
    // and show up only in the lengths, the starts and the total.
    struct Case {
        const char* text;
        int steps;
        std::vector<std::vector<int>> keys;  // per sounding step
        std::vector<int> lengths, starts, velocity;
    };
    // In "c4 - - . e4" the two holds stretch c4 to 3 steps, the rest takes step 3, and e4 starts
    // at 4, for 5 steps in all. A bar line takes no step. Middle C is c4 = 60, so f#3 is 54 and
    // bb2 is 46; a bare number is the key itself, and kick and hat stand for 36 and 42. '!' adds
    // 25 to the velocity and '?' takes off 30.
    const Case cases[] = {
        {"c4 d4 e4", 3, {{60}, {62}, {64}}, {1, 1, 1}, {0, 1, 2}, {0, 0, 0}},
        {"c4 - - . e4", 5, {{60}, {64}}, {3, 1}, {0, 4}, {0, 0}},
        {"c4+e4+g4 - | a3", 3, {{60, 64, 67}, {57}}, {2, 1}, {0, 2}, {0, 0}},
        {"f#3 bb2 b2 60 kick hat",
         6,
         {{54}, {46}, {47}, {60}, {36}, {42}},
         {1, 1, 1, 1, 1, 1},
         {0, 1, 2, 3, 4, 5},
         {0, 0, 0, 0, 0, 0}},
        {"c5! c5? . -", 4, {{72}, {72}}, {1, 1}, {0, 1}, {25, -30}},  // a hold after a rest holds nothing
    };
    for (const auto& c : cases) {
        std::vector<ParsedStep> out;
        int total = 0;
        std::string error;
        ASSERT_TRUE(ParseNoteSequence(c.text, out, total, error)) << c.text << ": " << error;
        EXPECT_EQ(total, c.steps) << c.text;
        // This must stop the test on a mismatch, because the loop below indexes the expected
        // vectors with the size of the parsed list.
        ASSERT_EQ(out.size(), c.keys.size()) << c.text;
        for (size_t i = 0; i < out.size(); ++i) {
            // The keys sit in an array of which just the first count entries belong to the step,
            // so only those are compared.
            EXPECT_EQ(std::vector<int>(out[i].keys, out[i].keys + out[i].count), c.keys[i])
                << c.text << " step " << i;
            EXPECT_EQ(out[i].steps, c.lengths[i]) << c.text << " step " << i;
            EXPECT_EQ(out[i].start, c.starts[i]) << c.text << " step " << i;
            EXPECT_EQ(out[i].velocityOffset, c.velocity[i]) << c.text << " step " << i;
        }
    }
    // Besides unknown names and a chord with a missing note, these probe the number range: 128 is
    // one past the highest MIDI key. The last two octaves fit in an int, but multiplying them by
    // 12 would overflow it, so the range has to be checked before the key is computed.
    for (const char* bad : {"h4", "c4 x", "c99", "c4+", "128", "c1000000005", "g-2147483648"}) {
        std::vector<ParsedStep> out;
        int total = 0;
        std::string error;
        EXPECT_FALSE(ParseNoteSequence(bad, out, total, error)) << bad;
        EXPECT_NE(error.find("bad note"), std::string::npos) << bad;
    }
}

TEST(AudioBankLoad, BadDataIsNamedAndLeftOutWhileTheRestLoads) {
    LogCapture log;
    // One event is sound and six each carry a different fault, so one surviving event and six
    // "left out" lines account for the whole bank. The checks on the wording make sure each fault
    // is reported by its own cause and place.
    auto bank = BankFromText(R"({
      "parameters": {"Speed": {"min": 0, "max": 4, "default": 1}},
      "events": {
        "event:/Good": {"layers": [{"synth": {"wave": "sine", "frequency": 440}}],
                        "modulate": [{"parameter": "Speed", "target": "pitch", "curve": [[0, 0.5], [4, 2]]}]},
        "event:/UnknownParameter": {"layers": [{"synth": {}}], "modulate": [{"parameter": "Nope", "target": "gain", "curve": [[0, 1]]}]},
        "event:/BadWave": {"layers": [{"synth": {"wave": "kazoo"}}]},
        "event:/BadNotes": {"layers": [{"notes": {"notes": "c4 zz"}}]},
        "event:/Empty": {},
        "NoPrefix": {"layers": [{"synth": {}}]},
        "event:/MissingTrack": {"music": {"select": "Speed", "tracks": [{"value": 0, "file": "music/none.json"}]}}
      }})");
    ASSERT_EQ(bank->events.size(), 1u);
    EXPECT_NE(bank->FindEvent("event:/Good"), nullptr);
    EXPECT_EQ(bank->FindParameter("Speed").index, 0);
    EXPECT_FALSE(bank->FindParameter("Nope").IsValid());
    EXPECT_EQ(log.CountContaining("unknown parameter \"Nope\""), 1u);
    EXPECT_EQ(log.CountContaining("\"event:/BadWave\".layers[0].synth.wave"), 1u);
    EXPECT_EQ(log.CountContaining("bad note \"zz\" at step 2"), 1u);
    EXPECT_EQ(log.CountContaining("an event needs layers or music"), 1u);
    EXPECT_EQ(log.CountContaining("event paths begin with \"event:/\""), 1u);
    EXPECT_EQ(log.CountContaining("music/none.json: No such file"), 1u);
    EXPECT_EQ(log.CountContaining("left out"), 6u);

    LogCapture notJson;
    AudioBank broken;
    EXPECT_FALSE(broken.LoadText("{\"events\": [1, 2", ".", "broken.json"));
    EXPECT_EQ(notJson.CountContaining("broken.json:1:17: invalid JSON"), 1u);
}

// Hostile banks and tracks: each is refused with a line naming the file and the field, and never read past
// the bank's folder, nor throws, nor makes a track too long to count in 32 bits.
TEST(AudioBankLoad, HostileBanksAndTracksAreRefusedByName) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "bank_hostile_test";
    std::filesystem::create_directories(dir / "music");
    std::filesystem::create_directories(dir.parent_path() / "outside");
    // This file exists and holds the same content as the default track below, so the case that
    // names it can only be refused for its path, not because opening or parsing failed.
    std::ofstream(dir.parent_path() / "outside" / "t.json") << R"({"bpm": 90})";
    // Wraps a track path in a minimal bank with one event. The path goes into the JSON unescaped,
    // so it must not contain quotes or backslashes.
    auto bankPlaying = [](const std::string& file) {
        return R"({"parameters": {"Sel": {}}, "events": {"event:/M": {"music": {"select": "Sel", "tracks": [{"value": 0, "file": ")" +
               file + R"("}]}}}})";
    };
    struct Case {
        const char* what;
        std::string bank;
        const char* track;  // written to music/t.json when set
        const char* expected;
    };
    // The two oversized numbers fail at different stages. 1e400 does not fit a double, so the JSON
    // parser itself rejects the text; 1e300 parses, but is beyond a float's limit of about 3.4e38
    // and is refused at its field. The last case shows a limit that depends on other data: the
    // marker's highest bar is the track's own bar count, 2.
    const Case cases[] = {
        {"a number beyond a double",
         R"({"events": {"event:/A": {"volume": 1e400, "layers": [{"synth": {}}]}}})", nullptr,
         "number overflow parsing '1e400'"},
        {"soundFont of the wrong type", R"({"soundFont": 3, "events": {}})", nullptr,
         "bank.soundFont: expected a string"},
        {"loop of the wrong type", R"({"events": {"event:/A": {"loop": "yes", "layers": [{"synth": {}}]}}})",
         nullptr, "\"event:/A\".loop: expected true or false"},
        {"drums of the wrong type",
         R"({"events": {"event:/A": {"layers": [{"notes": {"drums": 1, "notes": "c4"}}]}}})", nullptr,
         "drums: expected true or false"},
        {"a float beyond a float",
         R"({"events": {"event:/A": {"volume": 1e300, "layers": [{"synth": {}}]}}})", nullptr,
         "volume: number 1e+300 out of range"},
        {"a track outside the bank's folder", bankPlaying("../outside/t.json"), nullptr,
         "must be a path inside the bank's folder"},
        {"an absolute track path", bankPlaying("/etc/passwd"), nullptr,
         "must be a path inside the bank's folder"},
        {"a track's name of the wrong type", bankPlaying("music/t.json"), R"({"name": 7, "bpm": 90})",
         "t.json.name: expected a string"},
        {"a track's drums of the wrong type", bankPlaying("music/t.json"),
         R"({"instruments": {"kit": {"channel": 9, "drums": "yes"}}})", "drums: expected true or false"},
        {"bars beyond a bar count", bankPlaying("music/t.json"), R"({"bars": 100000000})",
         "t.json.bars: expected a whole number from 1 to 10000"},
        {"a tempo of 0", bankPlaying("music/t.json"), R"({"bpm": 0})", "the tempo must be from 1 to 1000"},
        {"a track nested too deep", bankPlaying("music/t.json"), nullptr, "nested deeper than 256"},
        {"a marker beyond its track", bankPlaying("music/t.json"),
         R"({"bars": 2, "markers": [{"bar": 9, "name": "X"}]})",
         "t.json.markers.bar: expected a whole number from 1 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string track = c.track ? c.track : "";
        // The deeply nested track is built here rather than written out in the table, and its case
        // is recognised by the start of the expected text. 300 open brackets exceed the limit of
        // 256, and closing them all keeps the JSON well formed, so depth is the only complaint.
        if (std::string_view(c.expected).starts_with("nested"))
            track = std::string(300, '[') + std::string(300, ']');
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadText reads the file. Truncating removes the previous case's track, and a case
        // without a track of its own gets a valid one, which leaves the bank as the sole source of
        // the fault.
        std::ofstream(dir / "music" / "t.json", std::ios::trunc)
            << (track.empty() ? R"({"bpm": 90})" : track);
        LogCapture log;
        AudioBank bank;
        // The return value is not tested, since the cases range from a bank that is not valid JSON
        // to one with a single bad track; the log line and the absence of tracks are what they
        // share.
        bank.LoadText(c.bank, dir, "bank.json");
        EXPECT_EQ(log.CountContaining(c.expected), 1u)
            << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_TRUE(bank.tracks.empty());
    }
}

TEST(AudioBankLoad, TrackPatternsRepeatOverTheirBarsAndLoopEndsCutNotes) {
    auto bank = std::make_shared<AudioBank>();
    // The track file is read from the folder given to LoadText.
    const std::string dir = ::testing::TempDir() + "bank_track_test";
    std::filesystem::create_directories(dir);
    {
        // Two bars of 3/4 make 6 beats, and one step per beat makes step numbers equal beat
        // numbers. The bass pattern is 4 steps long and so does not divide the track evenly, which
        // forces a cut at the end.
        std::ofstream(dir + "/t.json") << R"({"bpm": 90, "timeSignature": [3, 4], "bars": 2,
          "instruments": {"bass": {"channel": 2, "program": 32}, "kit": {"channel": 9}},
          "patterns": [{"instrument": "bass", "stepsPerBeat": 1, "gate": 1, "notes": "c2 . e2 -"},
                       {"instrument": "kit", "stepsPerBeat": 1, "bars": [2, 2], "notes": "kick"}],
          "markers": [{"bar": 2, "beat": 1, "name": "Turn"}]})";
    }
    ASSERT_TRUE(bank->LoadText(
        R"({"parameters": {"Sel": {}}, "events": {"event:/M": {"music": {"select": "Sel", "tracks": [{"value": 0, "file": "t.json"}]}}}})",
        dir, "inline"));
    ASSERT_EQ(bank->tracks.size(), 1u);
    const MusicTrackData& t = bank->tracks[0];
    EXPECT_EQ(t.beatsPerBar, 3);
    EXPECT_EQ(t.lengthTicks, 6u * kTicksPerBeat);
    // The kit does not say it is drums; being on channel 9, General MIDI's percussion channel
    // counted from 0, is enough.
    EXPECT_TRUE(t.instruments[1].drums);
    // Note-ons and note-offs are split into two lists that keep the track's event order, so the
    // comparison below also checks that order, including bass before kick where both fall on beat
    // 4.
    std::vector<std::tuple<uint32_t, int, int>> ons, offs;  // tick, channel, key
    for (const auto& e : t.events)
        (e.on ? ons : offs).emplace_back(e.tick, e.channel, e.key);
    // The 4-beat bass pattern starts again at beat 4; its e2 would fall on the loop end and is dropped.
    // The one-step kick repeats over bar 2 only.
    const std::vector<std::tuple<uint32_t, int, int>> expectedOns = {
        {0, 2, 36}, {2 * 480, 2, 40}, {3 * 480, 9, 36}, {4 * 480, 2, 36}, {4 * 480, 9, 36}, {5 * 480, 9, 36}};
    EXPECT_EQ(ons, expectedOns);
    // No note may end after the loop point, or it would still be held when the track starts over.
    for (const auto& [tick, ch, key] : offs)
        EXPECT_LE(tick, t.lengthTicks);
    ASSERT_EQ(t.markers.size(), 1u);
    // Bars and beats count from 1, so bar 2 beat 1 lies one whole bar of 3 beats after the start.
    EXPECT_EQ(t.markers[0].tick, 3u * 480);
}

}  // namespace
}  // namespace tw::test
