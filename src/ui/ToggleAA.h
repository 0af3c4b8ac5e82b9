#pragma once
#include <optional>

#include "core/CoreObject.h"

namespace tw {
class PostProcessLayer;
}

// Puts the player's anti-aliasing and picture-quality switches on the camera's post-process layer at
// start (both on until the player turns one off; the settings panel turns them). Samples given on the
// command line for the run decide the anti-aliasing at start instead: more than one sample is on, one is
// off.
class ToggleAA : public CoreObject {
public:
    tw::Ref<tw::PostProcessLayer> PP;  // authored

    // `--msaa N` of this run, if given.
    static inline std::optional<int> CommandLineSamples;

    void PreInit() override;

    static void Reflect(tw::TypeBuilder<ToggleAA>& type);
};
