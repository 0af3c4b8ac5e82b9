// A music track file, named by a fixed bank that plays it.
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/audio/AudioBank.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    tw::LogCapture quiet;  // loaders log their refusals; the fuzzer has no use for them
    folder.Write("audio/music/fuzz.json", AsText(data, size));
    static const std::string bank = R"({"parameters": {"Level": {"min": 0, "max": 20}},
        "events": {"event:/Music/Main": {"music": {"select": "Level", "tracks": [{"value": 0, "file": "music/fuzz.json"}]}}}})";
    tw::AudioBank loaded;
    loaded.LoadText(bank, folder.Root() / "audio", "bank.json");
    for (const tw::MusicTrackData& track : loaded.tracks) {
        FUZZ_CHECK(track.bpm >= tw::kMinTempo && track.bpm <= tw::kMaxTempo);
        for (const auto& e : track.events)
            FUZZ_CHECK(e.tick <= track.lengthTicks);
    }
    return 0;
}
