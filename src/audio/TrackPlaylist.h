#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/scene/Object.h"

class MusicTrack;

// One MusicTrack per level, indexed like the progress record's per-level arrays.
class TrackPlaylist : public LiveCoreObject {
public:
    std::vector<tw::Ref<MusicTrack>> Tracks;

    // Warns when the authored list is not 12 long, then takes every MusicTrack on this node and below,
    // in hierarchy order.
    void Init() override;
    // The track of level `level`, or null (and a warning) when there is none.
    MusicTrack* Track(int level) const;

    static void Reflect(tw::TypeBuilder<TrackPlaylist>& type);
};
