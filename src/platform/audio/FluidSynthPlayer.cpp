/*
 * Turns note, instrument and controller calls into audio through one FluidSynth synthesizer and
 * one soundfont. FindSoundFont resolves a name to a path, Create builds the synth and loads the
 * font, and the playing calls then steer it by channel until Render draws the next frames. Render
 * clears its buffers even when Ready() is false, so the caller gets silence rather than stale
 * samples.
 */
#include "platform/audio/FluidSynthPlayer.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fluidsynth.h>
#include <omp.h>

#include "platform/os/Log.h"

namespace tw {

namespace {
// FluidSynth would print from the mixer's thread (voice stealing, for instance); the mixer never logs.
void Quiet(int, const char*, void*) {}
}  // namespace

// The synth goes first because it was built on the settings, which must outlive it.
FluidSynthPlayer::~FluidSynthPlayer() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

// Relative names are tried under the user's data folder first, then the system ones, and the first
// hit wins. With HOME=/home/me and no XDG variables, a.sf2 is looked for in /home/me/.local/share,
// /usr/local/share and /usr/share. Nothing found gives an empty path, which Create reports as a
// failure.
std::filesystem::path FluidSynthPlayer::FindSoundFont(const std::string& name) {
    std::filesystem::path p(name);
    if (p.is_absolute()) return std::filesystem::exists(p) ? p : std::filesystem::path{};
    std::vector<std::filesystem::path> roots;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        roots.emplace_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h)
        roots.push_back(std::filesystem::path(h) / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream ss(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string d; std::getline(ss, d, ':');)
        if (!d.empty()) roots.emplace_back(d);
    for (const auto& r : roots) {
        std::error_code ec;
        if (std::filesystem::exists(r / p, ec)) return r / p;
    }
    return {};
}

bool FluidSynthPlayer::Create(float sampleRate, const std::filesystem::path& soundFont, int polyphony) {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, Quiet, nullptr);
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    // Without FluidSynth's own locking, calls on this synth must not overlap from different
    // threads.
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(settings_, "synth.polyphony", polyphony);
    // One stereo pair per channel: channel 1 comes out in buffers 2 and 3, which is why Render
    // passes 2 * kChannels of them.
    fluid_settings_setint(settings_, "synth.audio-groups", kChannels);
    fluid_settings_setint(settings_, "synth.audio-channels", kChannels);
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    // Samples are read in full by the load below, so choosing an instrument later does not go to
    // the file.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 0);
    fluid_settings_setnum(settings_, "synth.gain", 1.0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        Log::Error("Audio: FluidSynth could not be started; instrument sounds and music stay silent");
        return false;
    }
    // FluidSynth loads samples with OpenMP threads, which spin while they wait; on one thread the load is
    // about four times faster here (55-66 ms against 220-250 ms on a busy 15-core machine).
    omp_set_num_threads(1);
    if (soundFont.empty() || (sfont_ = fluid_synth_sfload(synth_, soundFont.c_str(), 1)) < 0) {
        Log::Error("Audio: soundfont " +
                   (soundFont.empty() ? std::string("not found") : soundFont.string() + " failed to load") +
                   "; install timgm6mb-soundfont. Instrument sounds and music stay silent");
        sfont_ = -1;
        return false;
    }
    return true;
}

void FluidSynthPlayer::NoteOn(int channel, int key, int velocity) {
    if (Ready()) fluid_synth_noteon(synth_, channel, key, velocity);
}
void FluidSynthPlayer::NoteOff(int channel, int key) {
    if (Ready()) fluid_synth_noteoff(synth_, channel, key);
}
void FluidSynthPlayer::SetInstrument(int channel, int bank, int program, bool drums) {
    if (!Ready()) return;
    // Setting the type picks no preset by itself, so the select must follow. Drums use bank 128
    // whatever `bank` says.
    fluid_synth_set_channel_type(synth_, channel, drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_program_select(synth_, channel, sfont_, drums ? 128 : bank, program);
}
void FluidSynthPlayer::ControlChange(int channel, int controller, int value) {
    if (Ready()) fluid_synth_cc(synth_, channel, controller, value);
}
void FluidSynthPlayer::AllNotesOff(int channel) {
    if (Ready()) fluid_synth_all_notes_off(synth_, channel);
}
// Cuts voices at once, where AllNotesOff lets them fade through their release.
void FluidSynthPlayer::AllSoundOff(int channel) {
    if (Ready()) fluid_synth_all_sounds_off(synth_, channel);
}

void FluidSynthPlayer::Render(int frames, float* const* channelBuffers) {
    // FluidSynth adds to what the buffers hold, so they must be cleared first.
    for (int i = 0; i < 2 * kChannels; ++i)
        std::memset(channelBuffers[i], 0, sizeof(float) * static_cast<size_t>(frames));
    if (!Ready()) return;
    fluid_synth_process(synth_, frames, 0, nullptr, 2 * kChannels, const_cast<float**>(channelBuffers));
}

int FluidSynthPlayer::ActiveVoices() const {
    return synth_ ? fluid_synth_get_active_voice_count(synth_) : 0;
}

}  // namespace tw
