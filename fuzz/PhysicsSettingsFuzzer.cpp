// physics.json: layer names and the world's settings, each value in the range a world can work with.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/content/LayerNames.h"
#include "platform/os/Log.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Layers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    tw::LogCapture quiet;  // loaders log their refusals; the fuzzer has no use for them
    folder.Write("physics.json", AsText(data, size));
    tw::Layers::ResetToBuiltIn();
    tw::LoadLayerNames(folder.Root() / "physics.json");
    tw::PhysicsSettings settings;
    if (settings.ReadFile(folder.Root() / "physics.json").empty()) {
        FUZZ_CHECK(settings.SolverIterations >= 1 && settings.SolverIterations <= 1000);
        FUZZ_CHECK(std::isfinite(settings.Gravity.x + settings.Gravity.y + settings.Gravity.z));
        FUZZ_CHECK(settings.CollisionMargin >= 0.0f && settings.ContactBreakingThreshold > 0.0f);
    }
    return 0;
}
