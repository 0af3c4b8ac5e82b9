// An animation clip, and a controller (the first byte picks which the input is).
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/anim/AnimationFiles.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    tw::LogCapture quiet;  // loaders log their refusals; the fuzzer has no use for them
    const bool controller = data[0] & 1;
    std::string text(AsText(data + 1, size - 1));
    std::string error;
    if (controller) {
        auto c = tw::AnimationFiles::ParseController("fuzz.controller.json", std::move(text), nullptr, error);
        FUZZ_CHECK(c || !error.empty());
    } else {
        auto clip = tw::AnimationFiles::ParseClip("fuzz.json", std::move(text), error);
        FUZZ_CHECK(clip || !error.empty());
    }
    return 0;
}
