#pragma once
#include "audio/Prompter.h"

// The game's one haptics switch, mapping its moments (launches, the coin, the goal, hard ball impacts)
// onto the standard presets. Every call does nothing while switched off.
class HapticPrompter : public Prompter {
public:
    void PreInit() override;
    // The ball's impact pulse: selection above 0.95, soft impact above 0.7, light impact above 0.1,
    // nothing at 0.1 or less. The frequency is not used.
    void PlayHaptic(float amp, float freq);
    void PlayLauncherImpact();
    void PlayHeavyImpact();
    void PlayButtonHaptic();
    // Switching also stores the switch, so that a change survives a restart.
    void Mute(bool mute) override;
    void SavePrefs();

    static void Reflect(tw::TypeBuilder<HapticPrompter>& type);
};
