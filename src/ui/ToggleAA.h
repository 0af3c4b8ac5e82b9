#pragma once
#include <optional>

#include "core/CoreObject.h"

namespace tw {
class PostProcessLayer;
}

// Puts the player's anti-aliasing and picture-quality switches on the camera's post-process layer at
// start (the settings panel turns them). Until the player chooses, anti-aliasing is on, and so is the
// high quality where the machine affords it: a software renderer, which pays every shadow tap on the
// CPU, starts at low quality. Samples given on the command line for the run decide the anti-aliasing at
// start instead: more than one sample is on, one is off.
class ToggleAA : public CoreObject {
public:
    tw::Ref<tw::PostProcessLayer> PP;  // authored

    // `--msaa N` of this run, if given.
    static inline std::optional<int> CommandLineSamples;
    // False on a software renderer: the quality switch's state until the player chooses.
    static inline bool HighQualityAffordable = true;

    void PreInit() override;

    static void Reflect(tw::TypeBuilder<ToggleAA>& type);
};
