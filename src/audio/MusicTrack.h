#pragma once
#include <string>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// One level's music: its tempo for the beat maths, the value of "MusicLevelSelect" that picks its track in
// the music event, the beat-grid offset, and its stinger and musical one-shot events. All authored.
class MusicTrack : public tw::Component {
public:
    int BPM = 120;
    int ParameterNumber = 0;
    float Delay = 0.0f;  // beats
    std::string MusicalOneshot;
    std::string Stinger;

    // Seconds: Delay * (60 / BPM); 0 for a track without a tempo.
    float RealDelay() const { return BPM > 0 ? Delay * (60.0f / static_cast<float>(BPM)) : 0.0f; }

    static void Reflect(tw::TypeBuilder<MusicTrack>& type);
};
