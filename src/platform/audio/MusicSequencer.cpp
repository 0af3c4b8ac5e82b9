/*
 * Converts a track's ticks to absolute sample positions and plays what falls due. Begin sets the
 * tick length and starts an iteration, which resets the cursors for events, beats and markers.
 * Advance then keeps picking the earliest item, handles it and moves its cursor until nothing is
 * left before the slice's end. Once a track has played, a request for another is stored with its
 * switch sample, and Advance carries it out through Begin. Slices must follow one another in time,
 * because the cursors only move forward within an iteration.
 */
#include "platform/audio/MusicSequencer.h"

#include <cmath>

#include "platform/audio/FluidSynthPlayer.h"

namespace tw {

// Rounds once from the iteration's start instead of adding up rounded steps, so errors do not
// build up over a long track.
uint64_t MusicSequencer::SampleOfTick(uint64_t tick) const {
    return iterationStart_ + static_cast<uint64_t>(std::llround(static_cast<double>(tick) * samplesPerTick_));
}

void MusicSequencer::Begin(const MusicTrackData* track, uint64_t at, float sampleRate,
                           FluidSynthPlayer* synth, bool ownsChannels) {
    synth_ = synth;
    rate_ = sampleRate;
    owns_ = ownsChannels;
    pending_ = nullptr;
    track_ = track;
    // Until Advance covers a non-empty slice, RequestTrack may replace this track at once instead
    // of waiting for a bar.
    playedAny_ = false;
    if (!track_) return;
    // At 120 bpm and 48000 Hz a beat lasts 24000 samples, divided here among its ticks; the
    // fraction is kept.
    samplesPerTick_ = static_cast<double>(rate_) * 60.0 / (static_cast<double>(track_->bpm) * kTicksPerBeat);
    SetUpChannels();
    StartIteration(at);
}

// Releases whatever the previous user of the music channels left sounding before changing
// instruments, volume (controller 7) and pan (controller 10). Does nothing without ownership, so a
// sequencer that lacks the channels cannot disturb the one that has them.
void MusicSequencer::SetUpChannels() {
    if (!owns_ || !synth_ || !track_) return;
    for (int ch = 0; ch < FluidSynthPlayer::kFirstEffectChannel; ++ch)
        synth_->AllNotesOff(ch);
    for (const auto& ins : track_->instruments) {
        synth_->SetInstrument(ins.channel, ins.bank, ins.program, ins.drums);
        synth_->ControlChange(ins.channel, 7, ins.volume);
        synth_->ControlChange(ins.channel, 10, ins.pan);
    }
}

// Gaining ownership sets the channels up again, since another sequencer may have changed them.
// Losing it sends nothing: beats and markers go on, but notes no longer reach the synth.
void MusicSequencer::SetOwnsChannels(bool owns) {
    if (owns == owns_) return;
    owns_ = owns;
    SetUpChannels();
}

void MusicSequencer::Stop() {
    if (owns_ && synth_)
        for (int ch = 0; ch < FluidSynthPlayer::kFirstEffectChannel; ++ch)
            synth_->AllNotesOff(ch);
    track_ = pending_ = nullptr;
}

void MusicSequencer::StartIteration(uint64_t at) {
    iterationStart_ = at;
    iterationEnd_ = SampleOfTick(track_->lengthTicks);
    nextEvent_ = nextBeat_ = nextMarker_ = 0;
}

void MusicSequencer::RequestTrack(const MusicTrackData* track, uint64_t now) {
    if (!track_ || !track) return;
    // Asking for the track already playing withdraws a switch that is still waiting.
    if (track == track_) {
        pending_ = nullptr;
        return;
    }
    if (!playedAny_) {
        Begin(track, now, rate_, synth_, owns_);
        return;
    }
    pending_ = track;
    const uint64_t barTicks = static_cast<uint64_t>(track_->beatsPerBar) * kTicksPerBeat;
    const double ticksNow = static_cast<double>(now - iterationStart_) / samplesPerTick_;
    // Rounds up to a whole bar: 1.25 bars into the iteration gives bar 2, while exactly 1 stays 1.
    // The small subtraction keeps a rounding error just above a boundary from costing a whole
    // extra bar.
    uint64_t bar = static_cast<uint64_t>(std::ceil(ticksNow / static_cast<double>(barTicks) - 1e-9));
    switchAt_ = SampleOfTick(bar * barTicks);
    // That tolerance and the sample rounding can land just before now, in which case the next bar
    // is taken.
    if (switchAt_ < now) switchAt_ = SampleOfTick((bar + 1) * barTicks);
}

void MusicSequencer::Advance(uint64_t from, uint64_t to, Listener& listener) {
    if (!track_) return;
    if (to > from) playedAny_ = true;
    const uint32_t beats = track_->lengthTicks / kTicksPerBeat;
    for (;;) {
        // The next thing to happen, in this order at equal samples: notes of the ending iteration, the
        // switch or loop, then the new iteration's beat, marker and notes.
        const MusicTrackData& t = *track_;
        uint64_t when = UINT64_MAX;
        int what = -1;  // 0 event, 1 switch, 2 loop, 3 beat, 4 marker
        // Each later candidate must be strictly earlier to win, so the order of these tests
        // decides ties. A note-off beats everything at its sample, and a switch beats a loop at
        // the same one.
        if (nextEvent_ < t.events.size() && t.events[nextEvent_].on == 0) {
            when = SampleOfTick(t.events[nextEvent_].tick), what = 0;
        }
        if (pending_ && switchAt_ < when) when = switchAt_, what = 1;
        if (iterationEnd_ < when) when = iterationEnd_, what = 2;
        if (nextBeat_ < beats) {
            const uint64_t s = SampleOfTick(static_cast<uint64_t>(nextBeat_) * kTicksPerBeat);
            if (s < when) when = s, what = 3;
        }
        if (nextMarker_ < t.markers.size()) {
            const uint64_t s = SampleOfTick(t.markers[nextMarker_].tick);
            if (s < when) when = s, what = 4;
        }
        // Note-ons are tested last, so one that falls on the loop end is not started in the ending
        // iteration.
        if (nextEvent_ < t.events.size() && t.events[nextEvent_].on == 1) {
            const uint64_t s = SampleOfTick(t.events[nextEvent_].tick);
            if (s < when) when = s, what = 0;
        }
        if (what < 0 || when >= to) return;
        if (when < from) when = from;  // started mid-way: catch up at the slice start
        switch (what) {
            case 0: {
                const MidiEvent& e = t.events[nextEvent_++];
                if (owns_ && synth_) {
                    if (e.on)
                        synth_->NoteOn(e.channel, e.key, e.velocity);
                    else
                        synth_->NoteOff(e.channel, e.key);
                }
                break;
            }
            case 1: {
                const MusicTrackData* next = pending_;
                const uint64_t at = switchAt_;
                Begin(next, at, rate_, synth_, owns_);
                // Begin cleared this flag. Without setting it again, a request arriving before the
                // next slice would restart immediately instead of waiting for a bar.
                playedAny_ = true;
                break;
            }
            case 2: {
                // Notes cut by the loop end are released before the next pass.
                while (nextEvent_ < t.events.size()) {
                    const MidiEvent& e = t.events[nextEvent_++];
                    if (!e.on && owns_ && synth_) synth_->NoteOff(e.channel, e.key);
                }
                // Starts from the exact end, not from the caught-up position, so every pass keeps
                // its full length.
                StartIteration(iterationEnd_);
                break;
            }
            case 3: {
                TimelineBeatProperties b;
                const uint32_t i = nextBeat_++;
                // Bars and beats count from 1: with 4 beats per bar, index 5 is bar 2, beat 2. At
                // 120 bpm its position is 2500 ms from the start of the iteration.
                b.bar = static_cast<int>(i / static_cast<uint32_t>(t.beatsPerBar)) + 1;
                b.beat = static_cast<int>(i % static_cast<uint32_t>(t.beatsPerBar)) + 1;
                b.position = static_cast<int>(std::llround(static_cast<double>(i) * 60000.0 / t.bpm));
                b.tempo = t.bpm;
                b.timeSignatureUpper = t.beatsPerBar;
                b.timeSignatureLower = t.beatUnit;
                b.sample = SampleOfTick(static_cast<uint64_t>(i) * kTicksPerBeat);
                listener.OnBeat(b);
                break;
            }
            case 4: {
                const TrackMarker& m = t.markers[nextMarker_++];
                TimelineMarkerProperties p;
                p.name = m.name.c_str();
                p.position = static_cast<int>(std::llround(m.tick * 60000.0 / (t.bpm * kTicksPerBeat)));
                p.sample = SampleOfTick(m.tick);
                listener.OnMarker(p);
                break;
            }
            default:
                return;
        }
    }
}

}  // namespace tw
