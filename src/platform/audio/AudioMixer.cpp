/*
 * Turns queued commands into stereo samples. Render first drains the command queue, then works
 * through the buffer in slices: each active instance is advanced, which starts voices and sends
 * notes to the shared synth, the synth renders its channels once, and each instance then mixes its
 * voices and channels through its effects into the master bus. Instances are addressed by slot and
 * generation, so a command for a slot's former user is dropped. States go back through atomics in
 * the shared slots, and a freed slot is announced through the reply queue.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/EventInstance.h"

namespace tw {

// Hands a music instance's beats and markers to the callback registered on it.
class AudioMixer::Timeline final : public MusicSequencer::Listener {
public:
    Timeline(AudioMixer& mixer, uint32_t slot) : mixer_(mixer), slot_(slot) {}
    void OnBeat(const TimelineBeatProperties& beat) override {
        // The callback takes a plain void*, so it gets a local copy that it may write to; the
        // pointer is good only during the call.
        TimelineBeatProperties copy = beat;
        Call(CallbackTimelineBeat, &copy);
    }
    void OnMarker(const TimelineMarkerProperties& marker) override {
        TimelineMarkerProperties copy = marker;
        Call(CallbackTimelineMarker, &copy);
    }

private:
    void Call(AudioCallbackType type, void* parameters) {
        AudioSharedSlot& s = mixer_.shared[slot_];
        // SetCallback may run on another thread meanwhile, so the pointer is loaded once and kept:
        // clearing the callback after the test cannot turn the call below into a null one.
        AudioEventCallback cb = s.callback.load(std::memory_order_acquire);
        if (!cb || !(s.callbackMask.load(std::memory_order_acquire) & type)) return;
        cb(type, EventInstance(mixer_.owner_, slot_, mixer_.instances_[slot_].generation), parameters);
    }
    AudioMixer& mixer_;
    uint32_t slot_;
};

// The bank is held by reference and instances point into its events, so it must outlive the mixer.
// A synth that is not ready counts as none, and instrument layers are then skipped.
AudioMixer::AudioMixer(const AudioBank& bank, float sampleRate, FluidSynthPlayer* synth, AudioSystem* owner)
    : bank_(bank), rate_(sampleRate), synth_(synth && synth->Ready() ? synth : nullptr), owner_(owner) {
    for (size_t i = 0; i < bank_.parameters.size() && i < kMaxGlobalParameters; ++i)
        globals_[i] = bank_.parameters[i].value;
    for (int& o : channelOwner_)
        o = -1;
    // Each channel has two buffers, left at 2 * ch and right at 2 * ch + 1; the synth renders
    // through this table of pointers.
    for (int i = 0; i < 2 * FluidSynthPlayer::kChannels; ++i)
        channelPtr_[i] = channelBuf_[i];
    // Without a synth nothing fills these buffers, yet MixInstance still adds the music channels
    // for the music's owner, so they have to hold silence.
    std::memset(channelBuf_, 0, sizeof channelBuf_);
}

int AudioMixer::ActiveVoiceCount() const {
    int n = 0;
    for (const auto& v : voices_)
        n += v.Active() ? 1 : 0;
    return n;
}

void AudioMixer::Reply(const AudioReply& r) {
    if (!replies.TryPush(r)) ++replyDrops_;
}

// Changes the mixer's own copy and the atomic that the main thread reads together, so that the two
// agree.
void AudioMixer::SetState(uint32_t slot, Instance& in, PlaybackState s) {
    in.state = s;
    shared[slot].state.store(static_cast<uint8_t>(s), std::memory_order_release);
}

// Slots are reused under a new generation, so a late command for an earlier user gets null here
// and does not touch the present one.
AudioMixer::Instance* AudioMixer::Valid(uint32_t slot, uint32_t generation) {
    if (slot >= kMaxInstances) return nullptr;
    Instance& in = instances_[slot];
    return in.created && in.generation == generation ? &in : nullptr;
}

void AudioMixer::ProcessCommands() {
    AudioCommand c;
    while (commands.TryPop(c))
        Apply(c);
}

void AudioMixer::Apply(const AudioCommand& c) {
    using T = AudioCommand::Type;
    // Commands that need no existing instance are handled here and return. The rest go on to the
    // second switch, behind the check in Valid.
    switch (c.type) {
        case T::SetGlobal:
            if (c.index >= 0 && c.index < kMaxGlobalParameters) globals_[c.index] = c.v[0];
            return;
        case T::SetListener:
            attenuation_ = {c.v[0], c.v[1], c.v[2]};
            return;
        case T::ListenerFrame:
            listener_ = {c.v[0], c.v[1], c.v[2]};
            listenerRight_ = {c.v[3], c.v[4], c.v[5]};
            return;
        case T::Suspend:
            suspended_ = c.mode != 0;
            suspendedFlag_.store(suspended_, std::memory_order_release);
            return;
        case T::Create: {
            if (c.slot >= kMaxInstances || c.index < 0 || static_cast<size_t>(c.index) >= bank_.events.size())
                return;
            // The slot begins again from a default Instance, so no fade, channel or effect state
            // of its last user carries over.
            Instance& in = instances_[c.slot];
            in = Instance{};
            in.created = true;
            in.generation = c.generation;
            in.desc = &bank_.events[static_cast<size_t>(c.index)];
            for (size_t i = 0; i < in.desc->localDefaults.size(); ++i)
                in.locals[i] = in.desc->localDefaults[i];
            // Multiplication binds before ^, so this is (constant * (slot + 1)) ^ generation: two
            // slots at the same generation, or one slot at two generations, get different seeds.
            in.noiseSeed = 0x9e3779b9u * (c.slot + 1) ^ c.generation;
            return;
        }
        default:
            break;
    }
    Instance* in = Valid(c.slot, c.generation);
    if (!in) return;
    switch (c.type) {
        case T::Start:
            // A released instance plays out and cannot be started again. It leaves by break, so
            // the serial is still recorded below and the main thread does not wait for it.
            if (in->released) break;
            // A restart cuts the running sound first. Finish also takes the slot off the active
            // list, and the code below puts it back.
            if (in->state != PlaybackState::Stopped) Finish(c.slot, *in, true, false);
            SetState(c.slot, *in, PlaybackState::Starting);
            // A slot stands in active_ at most once. That keeps the count within kMaxInstances and
            // stops an instance from being mixed twice in a slice.
            if (std::find(active_.begin(), active_.begin() + activeCount_, c.slot) ==
                active_.begin() + activeCount_)
                active_[static_cast<size_t>(activeCount_++)] = static_cast<uint16_t>(c.slot);
            break;
        case T::Stop:
            if (in->state == PlaybackState::Stopped) break;
            // An instance that is still Starting has made no sound, so there is nothing to fade.
            // One that is already Stopping ignores a second fading stop and keeps its fade, but an
            // immediate stop cuts it short.
            if (c.mode == static_cast<uint8_t>(StopMode::Immediate) || in->state == PlaybackState::Starting)
                Finish(c.slot, *in, true, true);
            else if (in->state == PlaybackState::Playing)
                BeginStopping(c.slot, *in);
            break;
        case T::Release:
            in->released = true;
            // A stopped instance is freed at once; one that still sounds is freed by Finish when
            // it ends.
            if (in->state == PlaybackState::Stopped) {
                in->created = false;
                Reply({AudioReply::Type::Freed, AudioResult::Ok, c.slot, c.generation, nullptr});
            }
            break;
        case T::SetVolume:
            in->volume = c.v[0];
            break;
        case T::SetLocal:
            if (c.index >= 0 && c.index < kMaxLocalParameters) in->locals[c.index] = c.v[0];
            break;
        case T::SetPosition:
            in->position = {c.v[0], c.v[1], c.v[2]};
            break;
        default:
            break;
    }
    // Stored after SetState has published the state, so a main thread that sees its own serial
    // here also sees the result of its command. It is recorded even when the command changed
    // nothing.
    if (c.type == T::Start || c.type == T::Stop) {
        appliedSerial_[c.slot] = c.serial;
        shared[c.slot].appliedSerial.store(c.serial, std::memory_order_release);
    }
}

// A non-negative index picks a local parameter first, then a global one; a reference with neither
// reads as 0.
float AudioMixer::Param(const Instance& in, const AudioParamRef& ref) const {
    if (ref.local >= 0) return in.locals[ref.local];
    if (ref.global >= 0) return globals_[ref.global];
    return 0.0f;
}

// Multiplies all modulations of one target together, so two gains of 0.5 and 0.8 give 0.4. With
// none the result is 1, which leaves the value it scales unchanged.
float AudioMixer::Modulated(const Instance& in, const std::vector<AudioModulation>& mods,
                            AudioModTarget target) const {
    float f = 1.0f;
    for (const auto& m : mods)
        if (m.target == target) f *= m.Evaluate(Param(in, m.param));
    return f;
}

// Picks the track whose value lies nearest the select parameter; the event must have at least one.
// On a tie the earlier entry stays: with values 0, 1 and 2, a parameter of 1.5 picks 1.
const MusicTrackData* AudioMixer::SelectedTrack(const Instance& in) const {
    const EventDescription& d = *in.desc;
    const float v = Param(in, d.select);
    const MusicChoice* best = &d.tracks.front();
    for (const auto& c : d.tracks)
        if (std::fabs(c.value - v) < std::fabs(best->value - v)) best = &c;
    return &bank_.tracks[static_cast<size_t>(best->track)];
}

void AudioMixer::StartInstance(uint32_t slot, Instance& in, uint64_t at) {
    in.startedAt = at;
    in.fade = 1.0f;
    in.fadeStep = 0.0f;
    in.quietAfter = 0;
    // The per-layer arrays hold kMaxLayers entries, so layers beyond that are not played.
    const size_t layers = std::min<size_t>(in.desc->layers.size(), kMaxLayers);
    for (size_t l = 0; l < kMaxLayers; ++l) {
        // Entries past the event's layers count as done, or a one-shot could wait for them. Real
        // layers get an absolute trigger sample: a delay of 0.25 s at 48000 Hz is at + 12000.
        in.layerDone[l] = l >= layers;
        in.phrases[l].active = false;
        if (l < layers)
            in.nextTrigger[l] = at + static_cast<uint64_t>(std::llround(in.desc->layers[l].delay * rate_));
    }
    if (in.desc->IsMusic()) {
        // One instance at a time holds the music channels. The old holder is told that it has lost
        // them but is not finished here; from now on MixInstance adds those channels to the new
        // owner alone.
        if (musicOwner_ >= 0 && musicOwner_ != static_cast<int>(slot))
            instances_[static_cast<size_t>(musicOwner_)].music.SetOwnsChannels(false);
        musicOwner_ = static_cast<int>(slot);
        in.music.Begin(SelectedTrack(in), at, rate_, synth_, true);
    }
    SetState(slot, in, PlaybackState::Playing);
}

void AudioMixer::BeginStopping(uint32_t slot, Instance& in) {
    // The event fades out as a whole; its voices, notes and music play on under the fade.
    const float seconds = in.desc->fadeOut;
    // Without a fade length the event ends at once, which also keeps the division below away from
    // zero.
    if (seconds <= 0.0f) return Finish(slot, in, true, true);
    // The share of the fade lost in each frame: 0.5 s at 48000 Hz gives 1/24000.
    in.fadeStep = 1.0f / (seconds * rate_);
    SetState(slot, in, PlaybackState::Stopping);
}

// Ends an instance and gives back what it holds: voices, channels, effect state and its place in
// active_. `immediate` silences the instrument channel outright instead of only releasing its
// notes; `report` frees the slot if the instance has been released. An unreleased one stays
// created and can be started again.
void AudioMixer::Finish(uint32_t slot, Instance& in, bool immediate, bool report) {
    for (auto& v : voices_)
        if (v.Active() && v.ownerSlot == slot && v.ownerGeneration == in.generation) v.Kill();
    if (in.channel >= 0) {
        if (synth_) {
            if (immediate)
                synth_->AllSoundOff(in.channel);
            else
                synth_->AllNotesOff(in.channel);
        }
        channelOwner_[in.channel] = -1;
        in.channel = -1;
    }
    if (in.music.Running()) in.music.Stop();
    // Only the present owner may silence the music channels; otherwise the end of an old piece
    // would cut off the one that took over from it.
    if (musicOwner_ == static_cast<int>(slot)) {
        if (synth_)
            for (int ch = 0; ch < FluidSynthPlayer::kFirstEffectChannel; ++ch)
                synth_->AllSoundOff(ch);
        musicOwner_ = -1;
    }
    // The next start then takes its gain straight from the target instead of gliding from the
    // level of this run.
    in.gainPrimed = false;
    for (auto& fx : in.fx)
        fx = EffectState{};
    SetState(slot, in, PlaybackState::Stopped);
    for (int i = 0; i < activeCount_; ++i)
        if (active_[static_cast<size_t>(i)] == slot) {
            // The last entry fills the gap. Render walks the list from the back, so the entry
            // moved here has already had its turn and none is skipped.
            active_[static_cast<size_t>(i)] = active_[static_cast<size_t>(--activeCount_)];
            break;
        }
    if (report && in.released) {
        in.created = false;
        Reply({AudioReply::Type::Freed, AudioResult::Ok, slot, in.generation, nullptr});
    }
}

int AudioMixer::AcquireChannel(uint32_t slot) {
    int pick = -1;
    for (int ch = FluidSynthPlayer::kFirstEffectChannel; ch < FluidSynthPlayer::kChannels; ++ch)
        if (channelOwner_[ch] < 0) {
            pick = ch;
            break;
        }
    if (pick < 0) {
        // Every instrument channel is taken: the oldest sound gives its channel up.
        uint64_t oldest = UINT64_MAX;
        for (int ch = FluidSynthPlayer::kFirstEffectChannel; ch < FluidSynthPlayer::kChannels; ++ch) {
            // No channel is free at this point, so every owner is a valid slot index.
            const Instance& o = instances_[static_cast<size_t>(channelOwner_[ch])];
            if (o.startedAt < oldest) oldest = o.startedAt, pick = ch;
        }
        Instance& victim = instances_[static_cast<size_t>(channelOwner_[pick])];
        // The victim keeps its synth voices but loses its phrases, so that Advance sends no more
        // of its notes to a channel that now belongs to another sound.
        victim.channel = -1;
        for (auto& p : victim.phrases)
            p.active = false;
        if (synth_) synth_->AllSoundOff(pick);
    }
    channelOwner_[pick] = static_cast<int>(slot);
    return pick;
}

// Plays one layer once: a synth layer takes a voice from the pool, any other kind starts a phrase
// on the instance's instrument channel. If the condition fails, this trigger is skipped, but
// Advance still counts it as used.
void AudioMixer::TriggerLayer(uint32_t slot, Instance& in, int l, int offset) {
    const AudioLayer& layer = in.desc->layers[static_cast<size_t>(l)];
    if (layer.hasCondition) {
        const float v = Param(in, layer.when.param);
        if (v < layer.when.min || v > layer.when.max) return;
    }
    if (layer.kind == AudioLayer::Kind::Synth) {
        SynthVoice* pick = nullptr;
        for (auto& v : voices_)
            if (!v.Active()) {
                pick = &v;
                break;
            }
        if (!pick) {
            // Full pool: a releasing voice before a held one, then the quietest, then the oldest makes
            // room. The pool is never empty, so someone is always chosen, even when every voice is held
            // at full level.
            pick = &voices_[0];
            for (auto& v : voices_) {
                if (v.Releasing() != pick->Releasing()) {
                    if (v.Releasing()) pick = &v;
                    continue;
                }
                if (v.Level() < pick->Level() ||
                    (v.Level() == pick->Level() && v.startSerial < pick->startSerial))
                    pick = &v;
            }
        }
        // The seed moves on with each synth trigger, so repeats of a layer do not start from the
        // same one. Unsigned overflow wraps, which is well defined.
        in.noiseSeed = in.noiseSeed * 1664525u + 1013904223u;
        // The last argument is true only for a layer that triggers once in a looping event; a
        // repeating layer is triggered afresh by Advance instead.
        pick->Start(layer.synth, rate_, in.noiseSeed, offset, in.desc->loop && layer.repeat <= 0.0f);
        // The generation is kept with the slot, so that a voice is mixed and killed only with the
        // instance that started it, not with a later user of the slot.
        pick->ownerSlot = slot;
        pick->ownerGeneration = in.generation;
        pick->layer = static_cast<uint16_t>(l);
        pick->startSerial = ++voiceSerial_;
        return;
    }
    if (!synth_) return;
    if (in.channel < 0) in.channel = AcquireChannel(slot);
    // All instrument layers of an instance share one channel, so notes still held there are
    // released before the instrument changes.
    synth_->AllNotesOff(in.channel);
    synth_->SetInstrument(in.channel, layer.phrase.bank, layer.phrase.program, layer.phrase.drums);
    in.phrases[l] = {pos_ + static_cast<uint64_t>(offset), 0, true};
}

// Takes an instance through the samples from `at` up to but not including at + frames: due layers
// are triggered, due notes sent and the music moved on. It must run before the synth renders the
// slice, or the notes would sound one slice late.
void AudioMixer::Advance(uint32_t slot, Instance& in, uint64_t at, int frames) {
    if (in.state == PlaybackState::Starting) StartInstance(slot, in, at);
    if (in.state != PlaybackState::Playing && in.state != PlaybackState::Stopping) return;
    const bool triggering = in.state == PlaybackState::Playing;  // a fading event starts nothing new
    const uint64_t end = at + static_cast<uint64_t>(frames);
    const size_t layers = std::min<size_t>(in.desc->layers.size(), kMaxLayers);
    for (size_t l = 0; l < layers; ++l) {
        const AudioLayer& layer = in.desc->layers[l];
        // A loop, since a short repeat can fall due more than once in a slice: 0.001 s at 48000 Hz
        // is 48 samples, less than a slice of 64.
        while (triggering && !in.layerDone[l] && in.nextTrigger[l] < end) {
            // With a slice that starts at 6400, a trigger at 6420 gives an offset of 20.
            const int offset = in.nextTrigger[l] > at ? static_cast<int>(in.nextTrigger[l] - at) : 0;
            TriggerLayer(slot, in, static_cast<int>(l), offset);
            // At least one sample is added, because a repeat that rounds to 0 would keep this loop
            // running forever.
            if (layer.repeat > 0.0f)
                in.nextTrigger[l] += std::max<uint64_t>(1, std::llround(layer.repeat * rate_));
            else
                in.layerDone[l] = true;
        }
        PhrasePlay& p = in.phrases[l];
        if (!p.active || in.channel < 0) continue;
        const auto& events = layer.phrase.events;
        while (p.next < events.size()) {
            const PhraseEvent& e = events[p.next];
            const uint64_t s = p.start + static_cast<uint64_t>(std::llround(e.time * rate_));
            // Events must be in time order, since the first one past the slice ends the search.
            // `next` remembers where to go on.
            if (s >= end) break;
            ++p.next;
            if (!synth_) continue;
            if (e.on) {
                synth_->NoteOn(in.channel, e.key, e.velocity);
            } else {
                synth_->NoteOff(in.channel, e.key);
                // Allows one second after the note-off for the note to ring out before MixInstance
                // may call the event quiet.
                in.quietAfter = std::max(in.quietAfter, s + static_cast<uint64_t>(rate_));
            }
        }
        if (p.next >= events.size()) p.active = false;
    }
    if (in.music.Running()) {
        // Asked for anew in each slice, so that a changed parameter can switch the track while the
        // music runs.
        in.music.RequestTrack(SelectedTrack(in), at);
        Timeline timeline(*this, slot);
        in.music.Advance(at, end, timeline);
    }
}

// Mixes one instance's slice. Its voices and channels gather on the bus, effects change the bus in
// place in bank order, and the result goes to the master with gain, fade and pan. Only then is it
// decided whether the instance has ended. The synth must already have rendered this slice.
void AudioMixer::MixInstance(uint32_t slot, Instance& in, int n) {
    if (in.state != PlaybackState::Playing && in.state != PlaybackState::Stopping) return;
    const EventDescription& d = *in.desc;
    std::fill_n(busL_, n, 0.0f);
    std::fill_n(busR_, n, 0.0f);
    const size_t layers = std::min<size_t>(d.layers.size(), kMaxLayers);
    const float eventPitch = Modulated(in, d.mods, AudioModTarget::Pitch);
    for (size_t l = 0; l < layers; ++l) {
        const auto& mods = d.layers[l].mods;
        layerGain_[l] = Modulated(in, mods, AudioModTarget::Gain);
        layerPitch_[l] = Modulated(in, mods, AudioModTarget::Pitch) * eventPitch;
        layerCutoff_[l] = Modulated(in, mods, AudioModTarget::Cutoff);
        layerQ_[l] = Modulated(in, mods, AudioModTarget::Q);
    }
    int voices = 0;
    for (auto& v : voices_) {
        if (!v.Active() || v.ownerSlot != slot || v.ownerGeneration != in.generation) continue;
        const uint16_t l = v.layer;
        v.Render(busL_, busR_, n, layerGain_[l], layerPitch_[l], layerCutoff_[l], layerQ_[l]);
        // Counted after rendering, so a voice that ended within this slice no longer keeps the
        // event alive.
        voices += v.Active() ? 1 : 0;
    }
    if (in.channel >= 0)
        for (int i = 0; i < n; ++i) {
            busL_[i] += channelBuf_[2 * in.channel][i];
            busR_[i] += channelBuf_[2 * in.channel + 1][i];
        }
    if (musicOwner_ == static_cast<int>(slot))
        for (int ch = 0; ch < FluidSynthPlayer::kFirstEffectChannel; ++ch)
            for (int i = 0; i < n; ++i) {
                busL_[i] += channelBuf_[2 * ch][i];
                busR_[i] += channelBuf_[2 * ch + 1][i];
            }

    for (size_t e = 0; e < d.effects.size() && e < kMaxEffects; ++e) {
        const AudioEffect& fx = d.effects[e];
        EffectState& st = in.fx[e];
        const float targets[6] = {
            fx.cutoff * Modulated(in, fx.mods, AudioModTarget::Cutoff),
            fx.q * Modulated(in, fx.mods, AudioModTarget::Q),
            fx.bits * Modulated(in, fx.mods, AudioModTarget::Bits),
            fx.hold * Modulated(in, fx.mods, AudioModTarget::Hold),
            std::clamp(fx.wet * Modulated(in, fx.mods, AudioModTarget::Wet), 0.0f, 1.0f),
            fx.gain * Modulated(in, fx.mods, AudioModTarget::Gain)};
        // Must list the fields in the same order as `targets`, since the two are paired by index.
        float* values[6] = {&st.cutoff, &st.q, &st.bits, &st.hold, &st.wet, &st.gain};
        // Effect settings glide (about 10 ms) so that a parameter jump does not click.
        for (int k = 0; k < 6; ++k)
            *values[k] = st.primed ? *values[k] + (targets[k] - *values[k]) * 0.25f : targets[k];
        // The first slice takes the targets as they are; later ones cover a quarter of the
        // remaining way, so a cutoff going from 1000 to 2000 passes 1250 and then 1437.5.
        st.primed = true;
        switch (fx.type) {
            case AudioEffect::Type::Lowpass:
            case AudioEffect::Type::Highpass: {
                st.l.SetCutoff(st.cutoff, st.q, rate_);
                // Both sides use the same coefficients, which are worked out once, but each keeps
                // its own filter state.
                st.r.a1 = st.l.a1, st.r.a2 = st.l.a2, st.r.a3 = st.l.a3, st.r.k = st.l.k;
                const bool low = fx.type == AudioEffect::Type::Lowpass;
                for (int i = 0; i < n; ++i) {
                    const auto fl = st.l.Process(busL_[i]);
                    const auto fr = st.r.Process(busR_[i]);
                    busL_[i] += ((low ? fl.low : fl.high) - busL_[i]) * st.wet;
                    busR_[i] += ((low ? fr.low : fr.high) - busR_[i]) * st.wet;
                }
                break;
            }
            case AudioEffect::Type::Crush: {
                // Four bits give 2^3 = 8 steps per unit, so 0.3 becomes round(2.4) / 8 = 0.25.
                const float levels = std::exp2(std::clamp(st.bits, 1.0f, 24.0f) - 1.0f);
                // At least 1, because the count is taken modulo this value.
                const int hold = std::max(1, static_cast<int>(st.hold + 0.5f));
                for (int i = 0; i < n; ++i) {
                    // The count lives in the effect state, so a held sample carries over from one
                    // slice to the next.
                    if (st.holdCount++ % hold == 0) {
                        st.held[0] = std::round(busL_[i] * levels) / levels;
                        st.held[1] = std::round(busR_[i] * levels) / levels;
                    }
                    busL_[i] += (st.held[0] - busL_[i]) * st.wet;
                    busR_[i] += (st.held[1] - busR_[i]) * st.wet;
                }
                break;
            }
            case AudioEffect::Type::Gain:
                for (int i = 0; i < n; ++i)
                    busL_[i] *= st.gain, busR_[i] *= st.gain;
                break;
        }
    }

    float target = in.volume * d.volume * Modulated(in, d.mods, AudioModTarget::Gain);
    if (d.spatial) {
        const float dist = glm::length(in.position - attenuation_);
        float g = 1.0f;
        // Full level up to minDistance, silence from maxDistance, and a squared slope between:
        // with 10 and 50, a distance of 30 gives 0.5 and then 0.25. Testing the far limit first
        // means that equal limits never reach the division.
        if (dist >= d.maxDistance)
            g = 0.0f;
        else if (dist > d.minDistance)
            g = (d.maxDistance - dist) / (d.maxDistance - d.minDistance), g *= g;
        target *= g;
        const glm::vec3 rel = in.position - listener_;
        const float len = glm::length(rel);
        // Dividing by at least minDistance draws close sounds to the centre: 2 units to the right
        // with a minDistance of 10 gives 0.2, not 1. A sound practically on the listener is
        // centred.
        const float x = len > 1e-4f ? std::clamp(glm::dot(rel, listenerRight_) / std::max(len, d.minDistance),
                                                 -1.0f, 1.0f)
                                    : 0.0f;
        // The squares of the two gains add up to 2, so loudness holds across the pan. The centre
        // gives 1 on both sides, and full right gives about 0.55 and 1.30, so the far ear still
        // hears the sound.
        in.panL = std::sqrt(0.5f * (1.0f - 0.7f * x)) * 1.41421356f;
        in.panR = std::sqrt(0.5f * (1.0f + 0.7f * x)) * 1.41421356f;
    }
    if (!in.gainPrimed) in.gain = target, in.gainPrimed = true;
    // Gain moves in a straight line over the slice, so that a change in volume or distance does
    // not step.
    const float step = (target - in.gain) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        in.gain += step;
        float g = in.gain;
        if (in.state == PlaybackState::Stopping) {
            in.fade = std::max(0.0f, in.fade - in.fadeStep);
            g *= in.fade;
        }
        masterL_[i] += busL_[i] * g * in.panL;
        masterR_[i] += busR_[i] * g * in.panR;
    }

    // Natural ends: a one-shot whose layers have all sounded and rung out; a fade that reached silence.
    const uint64_t end = pos_ + static_cast<uint64_t>(n);
    bool phrasesDone = true;
    for (const auto& p : in.phrases)
        phrasesDone = phrasesDone && !p.active;
    // Quiet needs all three: no voice left, no phrase with events to send, and the ring-out time
    // of the last note passed.
    const bool quiet = voices == 0 && phrasesDone && end >= in.quietAfter;
    if (in.state == PlaybackState::Stopping) {
        if (in.fade <= 0.0f || quiet) Finish(slot, in, false, true);
    } else if (!d.loop && !d.IsMusic()) {
        // Looping events and music do not come here; they play until they are stopped.
        bool layersDone = true;
        for (size_t l = 0; l < layers; ++l)
            layersDone = layersDone && in.layerDone[l];
        if (layersDone && quiet) Finish(slot, in, false, true);
    }
}

void AudioMixer::Render(float* out, int frames) {
    // Counted before anything shared is read, and matched at both exits, because RetireAfterMix
    // judges by these two counters when data may go.
    mixesStarted_.fetch_add(1);
    // Runs even while suspended, since the command that ends the suspension arrives by the same
    // queue.
    ProcessCommands();
    // pos_ stands still meanwhile, so triggers, phrases and fades go on afterwards where they
    // stopped.
    if (suspended_) {
        std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
        mixesCompleted_.fetch_add(1);
        return;
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(kSlice, frames - done);
        for (int i = activeCount_ - 1; i >= 0; --i) {
            const uint32_t slot = active_[static_cast<size_t>(i)];
            Advance(slot, instances_[slot], pos_, n);
        }
        // One render serves all instances. That is why advancing and mixing are separate loops:
        // every note of the slice must be in before it, and the channel buffers are read after it.
        if (synth_) synth_->Render(n, channelPtr_);
        std::fill_n(masterL_, n, 0.0f);
        std::fill_n(masterR_, n, 0.0f);
        for (int i = activeCount_ - 1; i >= 0; --i) {
            const uint32_t slot = active_[static_cast<size_t>(i)];
            MixInstance(slot, instances_[slot], n);
        }
        float* o = out + 2 * done;
        for (int i = 0; i < n; ++i) {
            // A soft knee above 0.9 keeps many loud sounds from wrapping into harsh clipping.
            for (int c = 0; c < 2; ++c) {
                float x = c == 0 ? masterL_[i] : masterR_[i];
                const float a = std::fabs(x);
                // The knee joins without a kink, as its slope at 0.9 is 1. A level of 1.0 comes
                // out as about 0.976, and no level goes beyond 1.
                if (a > 0.9f) x = std::copysign(0.9f + 0.1f * std::tanh((a - 0.9f) * 10.0f), x);
                o[2 * i + c] = x;
            }
        }
        pos_ += static_cast<uint64_t>(n);
        done += n;
    }
    position_.store(pos_, std::memory_order_release);
    mixesCompleted_.fetch_add(1);
}

}  // namespace tw
