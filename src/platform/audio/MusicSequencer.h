#pragma once
#include <cstdint>

#include "platform/audio/AudioBank.h"

namespace tw {

class FluidSynthPlayer;

// Plays one music track's note data on FluidSynth's music channels and reports every beat and marker at
// the exact sample where it falls. Switches to another track on the next bar. Mixer thread only; no
// allocation.
class MusicSequencer {
public:
    class Listener {
    public:
        virtual void OnBeat(const TimelineBeatProperties& beat) = 0;
        virtual void OnMarker(const TimelineMarkerProperties& marker) = 0;

    protected:
        ~Listener() = default;
    };

    // Starts `track` at absolute sample `at`. With `ownsChannels` the notes reach the synth.
    void Begin(const MusicTrackData* track, uint64_t at, float sampleRate, FluidSynthPlayer* synth,
               bool ownsChannels);
    void Stop();
    bool Running() const { return track_ != nullptr; }
    const MusicTrackData* Track() const { return track_; }
    // Switches on the next bar boundary at or after `now` (immediately when nothing has been played yet).
    void RequestTrack(const MusicTrackData* track, uint64_t now);
    void SetOwnsChannels(bool owns);
    // Plays everything that falls in [from, to).
    void Advance(uint64_t from, uint64_t to, Listener& listener);

    uint64_t SampleOfTick(uint64_t tick) const;

private:
    void StartIteration(uint64_t at);
    void SetUpChannels();

    const MusicTrackData* track_ = nullptr;
    const MusicTrackData* pending_ = nullptr;
    uint64_t switchAt_ = 0;
    FluidSynthPlayer* synth_ = nullptr;
    bool owns_ = false;
    float rate_ = 48000.0f;
    double samplesPerTick_ = 1.0;
    uint64_t iterationStart_ = 0, iterationEnd_ = 0;
    uint32_t nextEvent_ = 0, nextBeat_ = 0, nextMarker_ = 0;
    bool playedAny_ = false;
};

}  // namespace tw
