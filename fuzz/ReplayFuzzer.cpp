// A replay file: parse, keep the limits that make every replay end, and write back to the same replay.
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<Replay> replay = Replay::Parse("fuzz.replay.json", std::string(AsText(data, size)), error);
    FUZZ_CHECK(replay || !error.empty());
    if (!replay) return 0;
    FUZZ_CHECK(replay->FrameTime >= Replay::MinFrameTime);
    for (const ReplayEvent& e : replay->Events)
        FUZZ_CHECK(e.Frame >= 0 &&
                   e.Frame * static_cast<double>(replay->FrameTime) <= Replay::MaxEventSeconds);
    std::optional<Replay> again = Replay::Parse("again", replay->ToJson(), error);
    FUZZ_CHECK(again && again->Events.size() == replay->Events.size() && again->Scene == replay->Scene);
    return 0;
}
