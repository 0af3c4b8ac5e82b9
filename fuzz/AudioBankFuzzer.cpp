// The audio bank (the input's first part) and a music track it may name as "music/fuzz.json" (the rest).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/audio/AudioBank.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    tw::LogCapture quiet;  // loaders log their refusals; the fuzzer has no use for them
    FuzzedDataProvider input(data, size);
    const std::string bank = input.ConsumeRandomLengthString(size);
    folder.Write("audio/music/fuzz.json", input.ConsumeRemainingBytesAsString());
    tw::AudioBank loaded;
    loaded.LoadText(bank, folder.Root() / "audio", "bank.json");
    for (const tw::MusicTrackData& track : loaded.tracks) {
        FUZZ_CHECK(track.bpm >= tw::kMinTempo && track.bpm <= tw::kMaxTempo);
        FUZZ_CHECK(track.events.size() <= tw::kMaxTrackEvents + 256);
    }
    return 0;
}
