// A scene file, and a prefab it instances (the input's first part is the scene, the rest the prefab), checked
// as the validator does and built as the game loads it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneBuilder.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    tw::LogCapture quiet;  // loaders log their refusals; the fuzzer has no use for them
    FuzzedDataProvider input(data, size);
    folder.Write("scenes/fuzz.json", input.ConsumeRandomLengthString(size));
    folder.Write("prefabs/fuzz.json", input.ConsumeRemainingBytesAsString());
    std::string error;
    static std::optional<tw::ContentPaths> paths = tw::ContentPaths::At(folder.Root(), error);
    FUZZ_CHECK(paths);
    tw::SceneCheck check = tw::SceneBuilder::Check(*paths, "scenes/fuzz.json", 3);
    tw::SceneBuild build = tw::SceneBuilder::Build(*paths, "scenes/fuzz.json", 3);
    // The loader and the checker agree on whether the scene can be used.
    FUZZ_CHECK(check.problems.empty() == static_cast<bool>(build.scene));
    return 0;
}
