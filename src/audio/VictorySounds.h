#pragma once
#include "audio/BespokeSound.h"

class TrackPlaylist;

// The goal's stinger: PlayVictorySound(level) plays that level's track stinger (called by authored
// animation events). Silent in a level played without the core scene, which has no playlist.
class VictorySounds : public BespokeSound {
public:
    void Prepare() override;
    void PlayVictorySound(int level);

    static void Reflect(tw::TypeBuilder<VictorySounds>& type);

private:
    tw::Ref<TrackPlaylist> _playlist;
};
