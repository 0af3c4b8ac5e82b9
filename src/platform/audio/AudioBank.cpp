/*
 * Loads the sound bank from JSON and answers lookups in it. LoadText clears the bank, reads the
 * global parameters, then hands each event to a Reader, which builds it in full and appends it
 * only if nothing in it failed. Notes are written in a small step notation that ParseNoteSequence
 * decodes for both event layers and music tracks; both turn the steps into on/off events sorted by
 * time. Parameters must be loaded before events, since events refer to them by index, and events
 * are sorted at the end because lookup is a binary search.
 */
#include "platform/audio/AudioBank.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.h"
#include "platform/os/Log.h"
#include "platform/os/WholeFile.h"
#include "platform/reflect/JsonNumbers.h"

namespace tw {

using nlohmann::json;

// There is no default case, so a compiler can warn when an enumerator is added without a name.
// Values outside the enumeration reach the last return. The views point at string literals and
// stay valid for the whole run.
std::string_view AudioResultName(AudioResult result) {
    switch (result) {
        case AudioResult::Ok:
            return "OK";
        case AudioResult::InvalidHandle:
            return "ERR_INVALID_HANDLE";
        case AudioResult::EventNotFound:
            return "ERR_EVENT_NOTFOUND";
        case AudioResult::ParameterNotFound:
            return "ERR_PARAMETER_NOTFOUND";
        case AudioResult::InvalidParameter:
            return "ERR_INVALID_PARAM";
        case AudioResult::NoEngine:
            return "ERR_UNINITIALIZED";
        case AudioResult::OutOfInstances:
            return "ERR_OUT_OF_INSTANCES";
    }
    return "ERR_UNKNOWN";
}

// Piecewise linear curve through the points (xs[i], ys[i]), flat beyond both ends. Expects xs and
// ys of equal size with xs not falling, which Reader::Mods ensures when loading. An empty curve
// gives 1.
float AudioModulation::Evaluate(float x) const {
    if (xs.empty()) return 1.0f;
    if (x <= xs.front()) return ys.front();
    if (x >= xs.back()) return ys.back();
    for (size_t i = 1; i < xs.size(); ++i)
        if (x <= xs[i]) {
            // x is above xs[i - 1] here, or an earlier return would have been taken, so the
            // divisor is positive even where two points share an x. Points (0, 1) and (10, 3) with
            // x = 5 give t = 0.5 and a result of 2.
            const float t = (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
            return ys[i - 1] + (ys[i] - ys[i - 1]) * t;
        }
    // Reached only when x is NaN, since every comparison above is then false.
    return ys.back();
}

// Takes the latest end rather than the end of the last note, because a long early note can outlast
// the ones after it. Without notes the length is 0.
float NotePhrase::Length() const {
    float end = 0.0f;
    for (const auto& n : notes)
        end = std::max(end, n.time + n.length);
    return end;
}

// Looks at the layers only; an event that plays music tracks but has no Notes layer gives false.
bool EventDescription::UsesInstruments() const {
    for (const auto& l : layers)
        if (l.kind == AudioLayer::Kind::Notes) return true;
    return false;
}

// The index returned also fits localDefaults, which the loader fills in step with localParams. -1
// means the event has no such parameter, and Reader::Param then tries the global ones.
int EventDescription::FindLocal(std::string_view name) const {
    for (size_t i = 0; i < localParams.size(); ++i)
        if (localParams[i] == name) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- note notation

namespace {

// A word usable in place of a MIDI key. ParseKey compares the whole text exactly, so "Clap" is not
// found here; it is then tried as the note C and rejected because "lap" is no octave.
struct DrumName {
    const char* name;
    uint8_t key;
};
constexpr DrumName kDrums[] = {
    {"kick", 36},     {"rim", 37},      {"snare", 38},   {"clap", 39},   {"hat", 42},
    {"pedal", 44},    {"openhat", 46},  {"tom", 45},     {"hitom", 50},  {"crash", 49},
    {"ride", 51},     {"tamb", 54},     {"cowbell", 56}, {"shaker", 70}, {"block", 76},
    {"lowblock", 77}, {"triangle", 81}, {"claves", 75},  {"bongo", 60},  {"conga", 63},
};

// Reads one key in any of three spellings: a MIDI number ("60"), a drum word ("snare") or a note
// name with an octave ("c4", "f#3", "bb2"). The whole text must be used up, so "60x" and "c4x"
// fail, and so does a note without an octave. `key` is written only on success.
bool ParseKey(std::string_view t, uint8_t& key) {
    if (t.empty()) return false;
    // The cast to unsigned char matters: isdigit and tolower are undefined for negative char
    // values, which non-ASCII text can produce.
    if (std::isdigit(static_cast<unsigned char>(t[0]))) {
        int v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc{} || r.ptr != t.data() + t.size() || v < 0 || v > 127) return false;
        key = static_cast<uint8_t>(v);
        return true;
    }
    for (const auto& d : kDrums)
        if (t == d.name) return key = d.key, true;
    // Semitones above C, indexed from the letter a. The octave number changes at C, so a and b sit
    // at the top of their octave, not at the bottom.
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
    if (letter < 'a' || letter > 'g') return false;
    int semi = kSemis[letter - 'a'];
    size_t i = 1;
    // A 'b' counts as a flat only when something follows it. "bb3" is B flat: 11 - 1 = 10, then (3
    // + 1) * 12 + 10 = 58.
    if (i < t.size() && t[i] == '#')
        semi += 1, ++i;
    else if (i < t.size() && t[i] == 'b' && i + 1 < t.size())
        semi -= 1, ++i;
    int octave = 0;
    auto r = std::from_chars(t.data() + i, t.data() + t.size(), octave);
    // MIDI keys span octaves -1 to 9; checked first, so no octave number can overflow the key.
    if (r.ec != std::errc{} || r.ptr != t.data() + t.size() || octave < -1 || octave > 9) return false;
    // "c4" gives (4 + 1) * 12 + 0 = 60. The range check is still needed at the edges: "g9" is 127
    // and fits, while "g#9" is 128 and "cb-1" is -1.
    const int v = (octave + 1) * 12 + semi;
    if (v < 0 || v > 127) return false;
    key = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

// Splits the text at white space into steps. "." is a rest, "-" holds the previous notes one step
// longer, "|" is only a visual bar line, and anything else is a note or a chord joined with "+".
// In "c4 - . e4+g4", c4 starts at step 0 and is held through step 1, step 2 is silent, the chord
// starts at step 3, and totalSteps is 4. On failure `out` holds the steps read so far, so callers
// must check the result before using it.
bool ParseNoteSequence(std::string_view text, std::vector<ParsedStep>& out, int& totalSteps,
                       std::string& error) {
    out.clear();
    totalSteps = 0;
    int lastStart = -1;  // index in `out` of the notes the previous step sounded, -1 after a rest
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        std::string_view tok = text.substr(i, j - i);
        i = j;
        // Takes no time and leaves lastStart alone, so a hold can carry on across a bar line.
        if (tok == "|") continue;
        if (tok == ".") {
            lastStart = -1;
            ++totalSteps;
            continue;
        }
        if (tok == "-") {
            // After a rest, or at the very beginning, there is nothing to hold; the step still
            // counts and stays silent.
            if (lastStart >= 0)
                for (size_t k = static_cast<size_t>(lastStart); k < out.size(); ++k)
                    out[k].steps += 1;
            ++totalSteps;
            continue;
        }
        // Accent marks at the end add up: "c4!!" gives +50 and "c4!?" gives -5. They apply to the
        // whole chord, since they are stripped before the split at "+".
        int velocity = 0;
        while (!tok.empty() && (tok.back() == '!' || tok.back() == '?')) {
            velocity += tok.back() == '!' ? 25 : -30;
            tok.remove_suffix(1);
        }
        ParsedStep step;
        step.start = totalSteps;
        step.velocityOffset = velocity;
        size_t p = 0;
        // The <= lets an empty last part be seen: in "c4+" the search resumes at the end of the
        // token, and ParseKey rejects the empty text. A token of accents alone, such as "!", fails
        // the same way.
        while (p <= tok.size()) {
            size_t plus = tok.find('+', p);
            if (plus == std::string_view::npos) plus = tok.size();
            uint8_t key = 0;
            // The count is tested before the key is stored, so a chord holds at most eight keys
            // and a ninth is an error.
            if (!ParseKey(tok.substr(p, plus - p), key) || step.count >= 8) {
                error = "bad note \"" + std::string(tok) + "\" at step " + std::to_string(totalSteps + 1);
                return false;
            }
            step.keys[step.count++] = key;
            p = plus + 1;
        }
        lastStart = static_cast<int>(out.size());
        out.push_back(step);
        ++totalSteps;
    }
    return true;
}

// ---------------------------------------------------------------- loader

namespace {

// Reads pieces of the bank's JSON and collects failure in one flag. The value readers log a
// problem, clear ok_ and return the fallback, so reading goes on and one load reports many
// mistakes at once. A returned value therefore says nothing about success; only ok_ does. Event
// resets the flag, so one bad event does not take the next one with it. Holds a reference to the
// bank, which must outlive the reader.
class Reader {
public:
    Reader(AudioBank& bank, std::string source) : bank_(bank), source_(std::move(source)) {}

    // Returns nothing, so void methods can write `return Fail(...)`, and Track writes `return
    // Fail(...), -1`.
    void Fail(const std::string& where, const std::string& what) {
        Log::Error("Audio bank " + source_ + ": " + where + ": " + what);
        ok_ = false;
    }
    bool Ok() const { return ok_; }
    void ResetOk() { ok_ = true; }

    // A missing key is not an error and gives the fallback. contains() is false for anything but
    // an object, so passing another kind of JSON value also yields the fallback. That test has to
    // come first: indexing a const json with a key it lacks is undefined.
    float Number(const json& o, const char* key, float fallback, const std::string& where) {
        if (!o.contains(key)) return fallback;
        float value = fallback;
        if (!ReadJsonNumber(o[key], value)) {
            Fail(where + "." + key, o[key].is_number() ? "number " + o[key].dump() + " out of range"
                                                       : std::string("expected a number"));
            return fallback;
        }
        return value;
    }
    // A whole number within [min, max] (written as 4 or 4.0).
    int Int(const json& o, const char* key, int fallback, int min, int max, const std::string& where) {
        if (!o.contains(key)) return fallback;
        double value = 0.0;
        // Read as a double so that 4.0 is accepted while 4.5 differs from its floor and is
        // refused. The range is tested before the cast, which keeps the conversion to int defined.
        if (!ReadJsonNumber(o[key], value) || value != std::floor(value) || value < min || value > max) {
            Fail(where + "." + key, "expected a whole number from " + std::to_string(min) + " to " +
                                        std::to_string(max) + ", found " + o[key].dump());
            return fallback;
        }
        return static_cast<int>(value);
    }
    bool Bool(const json& o, const char* key, bool fallback, const std::string& where) {
        if (!o.contains(key)) return fallback;
        if (!o[key].is_boolean()) {
            Fail(where + "." + key, "expected true or false");
            return fallback;
        }
        return o[key].get<bool>();
    }
    // A missing key gives the fallback, empty unless the caller names one. Callers that need the
    // text find out later, when the empty name matches nothing in their table.
    std::string Text(const json& o, const char* key, const std::string& where, std::string fallback = {}) {
        if (!o.contains(key)) return fallback;
        if (!o[key].is_string()) {
            Fail(where + "." + key, "expected a string");
            return fallback;
        }
        return o[key].get<std::string>();
    }

    // Resolves a name to a local parameter of the event first and to a global one second, so a
    // local name hides a global one. Locals resolve only once ev->localParams is filled, and
    // globals only once the bank's parameters are loaded. An unknown name fails and returns a
    // reference that set neither index.
    AudioParamRef Param(const std::string& name, const EventDescription* ev, const std::string& where) {
        AudioParamRef ref;
        if (ev) {
            const int local = ev->FindLocal(name);
            if (local >= 0) {
                ref.local = static_cast<int8_t>(local);
                return ref;
            }
        }
        const ParameterId id = bank_.FindParameter(name);
        if (id.IsValid()) {
            ref.global = id.index;
            return ref;
        }
        Fail(where, "unknown parameter \"" + name + "\" (declare it under \"parameters\")");
        return ref;
    }

    // Appends the "modulate" entries of an event, a layer or an effect to `out`. A bad entry is
    // skipped so that the rest are still checked, but the failure it logged keeps the whole event
    // out of the bank.
    void Mods(const json& o, const EventDescription* ev, std::vector<AudioModulation>& out,
              const std::string& where) {
        if (!o.contains("modulate")) return;
        if (!o["modulate"].is_array()) return Fail(where + ".modulate", "expected an array");
        static constexpr std::pair<const char*, AudioModTarget> kTargets[] = {
            {"gain", AudioModTarget::Gain},   {"volume", AudioModTarget::Gain},
            {"pitch", AudioModTarget::Pitch}, {"cutoff", AudioModTarget::Cutoff},
            {"q", AudioModTarget::Q},         {"wet", AudioModTarget::Wet},
            {"bits", AudioModTarget::Bits},   {"hold", AudioModTarget::Hold}};
        for (size_t i = 0; i < o["modulate"].size(); ++i) {
            const json& m = o["modulate"][i];
            const std::string w = where + ".modulate[" + std::to_string(i) + "]";
            if (!m.is_object()) {
                Fail(w, "expected an object");
                continue;
            }
            // "gain" and "volume" are two spellings of the same target.
            AudioModulation mod;
            mod.param = Param(Text(m, "parameter", w), ev, w + ".parameter");
            const std::string target = Text(m, "target", w);
            bool found = false;
            for (const auto& [name, t] : kTargets)
                if (target == name) mod.target = t, found = true;
            if (!found) Fail(w + ".target", "unknown target \"" + target + "\"");
            const json* curve = m.contains("curve") ? &m["curve"] : nullptr;
            if (!curve || !curve->is_array() || curve->empty()) {
                Fail(w + ".curve", "expected [[x, y], ...] with x rising");
                continue;
            }
            for (const auto& pt : *curve) {
                float x = 0.0f, y = 0.0f;
                // Equal x values are allowed and make a jump: with [1, 0], [1, 5] the curve rises
                // to 0 at x = 1 and goes on from 5 just above it. Only a falling x is refused,
                // because Evaluate searches the points in order.
                if (!pt.is_array() || pt.size() != 2 || !ReadJsonNumber(pt[0], x) ||
                    !ReadJsonNumber(pt[1], y) || (!mod.xs.empty() && x < mod.xs.back())) {
                    Fail(w + ".curve", "expected [[x, y], ...] with x rising");
                    break;
                }
                mod.xs.push_back(x);
                mod.ys.push_back(y);
            }
            // The loop above stops at the first bad point, so a size that differs from the curve's
            // marks an incomplete curve, which must not be kept.
            if (mod.param.IsValid() && mod.xs.size() == curve->size()) out.push_back(std::move(mod));
        }
    }

    // Fills the patch from JSON; each number left out keeps the value the patch came with. The
    // waveform may be omitted and is then a sine, whereas a filter, once given, must name its
    // type.
    void Synth(const json& o, SynthPatch& p, const std::string& w) {
        static constexpr std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                                      {"square", Waveform::Square},
                                                                      {"saw", Waveform::Saw},
                                                                      {"triangle", Waveform::Triangle},
                                                                      {"noise", Waveform::Noise}};
        const std::string wave = o.contains("wave") ? Text(o, "wave", w) : "sine";
        bool found = false;
        for (const auto& [name, v] : kWaves)
            if (wave == name) p.wave = v, found = true;
        if (!found)
            Fail(w + ".wave", "unknown waveform \"" + wave + "\" (sine, square, saw, triangle, noise)");
        p.frequency = Number(o, "frequency", p.frequency, w);
        p.frequencyEnd = Number(o, "frequencyEnd", p.frequencyEnd, w);
        p.glide = Number(o, "glide", p.glide, w);
        p.attack = Number(o, "attack", p.attack, w);
        p.hold = Number(o, "hold", p.hold, w);
        p.decay = Number(o, "decay", p.decay, w);
        p.sustain = Number(o, "sustain", p.sustain, w);
        p.release = Number(o, "release", p.release, w);
        p.fmRatio = Number(o, "fmRatio", p.fmRatio, w);
        p.fmIndex = Number(o, "fmIndex", p.fmIndex, w);
        p.fmDecay = Number(o, "fmDecay", p.fmDecay, w);
        p.gain = Number(o, "gain", p.gain, w);
        p.pan = Number(o, "pan", p.pan, w);
        if (o.contains("filter")) {
            const json& f = o["filter"];
            const std::string fw = w + ".filter";
            static constexpr std::pair<const char*, AudioFilterType> kTypes[] = {
                {"lowpass", AudioFilterType::Lowpass},
                {"highpass", AudioFilterType::Highpass},
                {"bandpass", AudioFilterType::Bandpass}};
            const std::string type = Text(f, "type", fw);
            found = false;
            for (const auto& [name, v] : kTypes)
                if (type == name) p.filter = v, found = true;
            if (!found) Fail(fw + ".type", "unknown filter \"" + type + "\" (lowpass, highpass, bandpass)");
            p.cutoff = Number(f, "cutoff", p.cutoff, fw);
            p.cutoffEnd = Number(f, "cutoffEnd", p.cutoffEnd, fw);
            p.q = Number(f, "q", p.q, fw);
        }
        // Tested after the filter block because that block can change q. The defaults take part
        // too, so the check covers the patch as it will be used.
        if (p.frequency <= 0.0f || p.attack < 0 || p.decay < 0 || p.release < 0 || p.hold < 0 || p.q <= 0)
            Fail(w, "frequency and q must be above 0 and times not negative");
    }

    // Turns one "notes" layer into a list of notes in seconds and a matching list of on/off
    // events. Step numbers become times through stepSeconds: at the default 0.125, a note starting
    // at step 4 begins at 0.5 s.
    void Phrase(const json& o, NotePhrase& ph, const std::string& w) {
        // Clamped while still a float, because converting an out-of-range float to uint8_t is
        // undefined. A fraction is cut off.
        ph.program = static_cast<uint8_t>(std::clamp(Number(o, "program", 0, w), 0.0f, 127.0f));
        ph.bank = static_cast<uint8_t>(std::clamp(Number(o, "bank", 0, w), 0.0f, 127.0f));
        ph.drums = Bool(o, "drums", false, w);
        const float step = Number(o, "stepSeconds", 0.125f, w);
        const float velocity = Number(o, "velocity", 100, w);
        const int transpose = Int(o, "transpose", 0, -127, 127, w);
        std::vector<ParsedStep> steps;
        int total = 0;
        std::string error;
        if (!ParseNoteSequence(Text(o, "notes", w), steps, total, error)) return Fail(w + ".notes", error);
        for (const auto& s : steps)
            for (uint8_t k = 0; k < s.count; ++k) {
                NoteStep n;
                n.time = static_cast<float>(s.start) * step;
                n.length = static_cast<float>(s.steps) * step;
                // Drum keys are not transposed: there the key chooses the drum, not a pitch.
                n.key = static_cast<uint8_t>(std::clamp(s.keys[k] + (ph.drums ? 0 : transpose), 0, 127));
                // The lower limit is 1 because MIDI takes a note-on with velocity 0 as a note-off.
                // A velocity of 120 with one "!" would be 145 and is held at 127.
                n.velocity = static_cast<uint8_t>(std::clamp(
                    static_cast<int>(std::clamp(velocity, 0.0f, 127.0f)) + s.velocityOffset, 1, 127));
                ph.notes.push_back(n);
            }
        // A pattern of nothing but rests parses well yet ends here.
        if (ph.notes.empty()) return Fail(w + ".notes", "a notes layer needs at least one note");
        for (const auto& n : ph.notes) {
            ph.events.push_back({n.time, 1, n.key, n.velocity});
            ph.events.push_back({n.time + n.length, 0, n.key, 0});
        }
        // Where times are equal, off (0) comes before on (1). Otherwise a repeated key would be
        // started and then at once silenced by the end of its previous note.
        std::stable_sort(ph.events.begin(), ph.events.end(), [](const PhraseEvent& a, const PhraseEvent& b) {
            return a.time != b.time ? a.time < b.time : a.on < b.on;
        });
    }

    // Reads one layer of an event. If both kinds are given, "synth" wins and "notes" is not read.
    // The event is passed in so that conditions and modulations can name its local parameters.
    void Layer(const json& o, const EventDescription& ev, AudioLayer& layer, const std::string& w) {
        if (o.contains("synth")) {
            layer.kind = AudioLayer::Kind::Synth;
            Synth(o["synth"], layer.synth, w + ".synth");
        } else if (o.contains("notes")) {
            layer.kind = AudioLayer::Kind::Notes;
            Phrase(o["notes"], layer.phrase, w + ".notes");
        } else {
            Fail(w, "a layer needs \"synth\" or \"notes\"");
        }
        layer.delay = Number(o, "delay", 0, w);
        layer.repeat = Number(o, "repeat", 0, w);
        if (o.contains("when")) {
            const json& c = o["when"];
            layer.hasCondition = true;
            layer.when.param = Param(Text(c, "parameter", w + ".when"), &ev, w + ".when.parameter");
            if (c.contains("equals")) {
                // A band of half a unit on either side stands in for equality: "equals": 2 becomes
                // 1.5 to 2.5.
                layer.when.min = layer.when.max = Number(c, "equals", 0, w + ".when");
                layer.when.min -= 0.5f;
                layer.when.max += 0.5f;
            } else {
                // A bound left out becomes a huge number, which leaves that side open in practice.
                layer.when.min = Number(c, "min", -1e30f, w + ".when");
                layer.when.max = Number(c, "max", 1e30f, w + ".when");
            }
        }
        Mods(o, &ev, layer.mods, w);
    }

    // Every number is read whatever the type, so the fields a type has no use for simply keep
    // their defaults or take what the file says. As with layers, a failure here drops the event.
    void Effect(const json& o, const EventDescription& ev, AudioEffect& fx, const std::string& w) {
        static constexpr std::pair<const char*, AudioEffect::Type> kTypes[] = {
            {"lowpass", AudioEffect::Type::Lowpass},
            {"highpass", AudioEffect::Type::Highpass},
            {"crush", AudioEffect::Type::Crush},
            {"gain", AudioEffect::Type::Gain}};
        const std::string type = Text(o, "type", w);
        bool found = false;
        for (const auto& [name, t] : kTypes)
            if (type == name) fx.type = t, found = true;
        if (!found) Fail(w + ".type", "unknown effect \"" + type + "\" (lowpass, highpass, crush, gain)");
        fx.cutoff = Number(o, "cutoff", fx.cutoff, w);
        fx.q = Number(o, "q", fx.q, w);
        fx.bits = Number(o, "bits", fx.bits, w);
        fx.hold = Number(o, "hold", fx.hold, w);
        fx.wet = Number(o, "wet", fx.wet, w);
        fx.gain = Number(o, "gain", fx.gain, w);
        Mods(o, &ev, fx.mods, w);
    }

    int Track(const std::filesystem::path& folder, const std::string& rel, const std::string& w);

    // Wraps EventBody, which can give up at many points, and tells the outcome from whether the
    // bank grew. The closing log line says that the event is absent, after the lines that say why.
    void Event(const std::string& path, const json& o, const std::filesystem::path& folder) {
        ResetOk();
        const size_t before = bank_.events.size();
        EventBody(path, o, folder);
        if (bank_.events.size() == before)
            Log::Error("Audio bank " + source_ + ": event \"" + path + "\" left out");
    }

    // Builds the event in a local variable and moves it into the bank at the very end, so the bank
    // never holds a half-read one. The order matters: local parameters come before layers,
    // effects, modulations and music, since all of those look names up in ev.localParams. Most
    // errors let reading continue to find more; those that return early would leave nothing
    // sensible to check.
    void EventBody(const std::string& path, const json& o, const std::filesystem::path& folder) {
        const std::string w = "\"" + path + "\"";
        if (!path.starts_with("event:/")) return Fail(w, "event paths begin with \"event:/\"");
        if (!o.is_object()) return Fail(w, "expected an object");
        EventDescription ev;
        ev.path = path;
        ev.volume = Number(o, "volume", 1, w);
        ev.loop = Bool(o, "loop", false, w);
        ev.fadeOut = Number(o, "fadeOut", ev.fadeOut, w);
        if (o.contains("spatial")) {
            const json& s = o["spatial"];
            ev.spatial = true;
            ev.minDistance = Number(s, "min", ev.minDistance, w + ".spatial");
            ev.maxDistance = Number(s, "max", ev.maxDistance, w + ".spatial");
            // Compared after both reads, so giving only one distance can fail against the default
            // of the other.
            if (ev.maxDistance <= ev.minDistance) Fail(w + ".spatial", "max must exceed min");
        }
        if (o.contains("parameters")) {
            for (const auto& [name, def] : o["parameters"].items()) {
                if (static_cast<int>(ev.localParams.size()) >= kMaxLocalParameters) {
                    Fail(w + ".parameters", "at most " + std::to_string(kMaxLocalParameters) + " per event");
                    break;
                }
                // Name and default are pushed in the same pass so that both lists share one index.
                // The default is written either as a plain number or as an object with "default".
                ev.localParams.push_back(name);
                float value = 0.0f;
                if (def.is_object())
                    value = Number(def, "default", 0, w + "." + name);
                else if (def.is_number() && !ReadJsonNumber(def, value))
                    Fail(w + ".parameters." + name, "number " + def.dump() + " out of range");
                ev.localDefaults.push_back(value);
            }
        }
        if (o.contains("layers") && o["layers"].is_array()) {
            if (o["layers"].size() > 12) return Fail(w + ".layers", "at most 12 layers per event");
            for (size_t i = 0; i < o["layers"].size(); ++i) {
                AudioLayer layer;
                Layer(o["layers"][i], ev, layer, w + ".layers[" + std::to_string(i) + "]");
                ev.layers.push_back(std::move(layer));
            }
        }
        if (o.contains("effects") && o["effects"].is_array() && o["effects"].size() > 4)
            return Fail(w + ".effects", "at most 4 effects per event");
        if (o.contains("effects") && o["effects"].is_array())
            for (size_t i = 0; i < o["effects"].size(); ++i) {
                AudioEffect fx;
                Effect(o["effects"][i], ev, fx, w + ".effects[" + std::to_string(i) + "]");
                ev.effects.push_back(std::move(fx));
            }
        Mods(o, &ev, ev.mods, w);
        if (o.contains("music")) {
            const json& m = o["music"];
            // An event with music loops whatever its "loop" entry says.
            ev.loop = true;
            ev.select = Param(Text(m, "select", w + ".music"), &ev, w + ".music.select");
            if (!m.contains("tracks") || !m["tracks"].is_array() || m["tracks"].empty())
                return Fail(w + ".music.tracks",
                            "expected [{\"value\": 0, \"file\": \"music/a.json\"}, ...]");
            for (size_t i = 0; i < m["tracks"].size(); ++i) {
                const json& t = m["tracks"][i];
                const std::string tw = w + ".music.tracks[" + std::to_string(i) + "]";
                MusicChoice choice;
                // Without a "value" the track's position in the list is used, so a plain list
                // answers to 0, 1, 2 and so on.
                choice.value = Number(t, "value", static_cast<float>(i), tw);
                const std::string rel = Text(t, "file", tw);
                const bool before = ok_;
                choice.track = Track(folder, rel, tw + ".file");
                if (choice.track >= 0) ev.tracks.push_back(choice);
                if (!before) ok_ = false;
            }
        }
        if (ev.layers.empty() && !o.contains("music")) Fail(w, "an event needs layers or music");
        // The only place where an event enters the bank; a single failure anywhere above keeps it
        // out.
        if (ok_) bank_.events.push_back(std::move(ev));
    }

private:
    AudioBank& bank_;
    std::string source_;
    bool ok_ = true;
};

// A track named by the bank stays inside the bank's folder, as every content path stays inside the content
// folder: relative, no "..", and no symlink leading out.
std::optional<std::filesystem::path> TrackFile(const std::filesystem::path& folder, const std::string& rel,
                                               std::string& why) {
    namespace fs = std::filesystem;
    // This first test works on the text alone. Normalising folds inner steps, so "music/../a.json"
    // becomes "a.json" and is accepted, while "../a.json" keeps its ".." and is refused.
    const fs::path given(rel);
    bool climbs = false;
    for (const auto& part : given.lexically_normal())
        climbs = climbs || part == "..";
    if (rel.empty() || given.is_absolute() || climbs) {
        why = "\"" + rel + "\" must be a path inside the bank's folder, such as \"music/track01.json\"";
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    const fs::path full = fs::weakly_canonical(folder / given, ec);
    // Both paths have had their symlinks resolved by now, so a relative path that begins with ".."
    // means the target really lies outside the folder.
    const fs::path inside = full.lexically_relative(root);
    if (ec || inside.empty() || *inside.begin() == "..") {
        why = "\"" + rel + "\" leads out of the bank's folder";
        return std::nullopt;
    }
    // Returns the normalised path rather than the resolved one. Track compares these strings, so
    // "music/./a.json" and "music/a.json" count as one file.
    return folder / given.lexically_normal();
}

// Loads a music file into bank_.tracks and returns its index, or -1 after logging why not. An
// index is used because the vector may move its elements as it grows. The patterns are unrolled
// into one flat list of note events in ticks, covering the length of the track.
int Reader::Track(const std::filesystem::path& folder, const std::string& rel, const std::string& w) {
    std::string why;
    const std::optional<std::filesystem::path> found = TrackFile(folder, rel, why);
    if (!found) return Fail(w, why), -1;
    const std::filesystem::path& file = *found;
    // A file named by several events is loaded once and shared.
    for (size_t i = 0; i < bank_.tracks.size(); ++i)
        if (bank_.tracks[i].file == file.string()) return static_cast<int>(i);
    const std::string tf = file.filename().string();
    std::string error;
    const std::optional<JsonDocument> doc = JsonDocument::ReadFile(file, file.string(), error);
    if (!doc) return Fail(w, error), -1;
    const json& t = doc->Root();
    if (!t.is_object()) return Fail(w, file.string() + ": expected a track object"), -1;
    MusicTrackData track;
    track.file = file.string();
    track.name = Text(t, "name", tf, file.stem().string());
    track.bpm = Number(t, "bpm", 120, tf);
    if (t.contains("timeSignature")) {
        const json& s = t["timeSignature"];
        if (!s.is_array() || s.size() != 2 || !ReadJsonNumber(s[0], track.beatsPerBar, 1, kMaxBeatsPerBar) ||
            !ReadJsonNumber(s[1], track.beatUnit, 1, kMaxBeatsPerBar))
            return Fail(tf + ".timeSignature", "expected [beats per bar, beat unit], each from 1 to " +
                                                   std::to_string(kMaxBeatsPerBar)),
                   -1;
    }
    const int bars = Int(t, "bars", 4, 1, kMaxBars, tf);
    // Written as a negated range so that NaN would be refused as well.
    if (!(track.bpm >= kMinTempo && track.bpm <= kMaxTempo))
        return Fail(tf + ".bpm", "the tempo must be from " + std::to_string(static_cast<int>(kMinTempo)) +
                                     " to " + std::to_string(static_cast<int>(kMaxTempo)) +
                                     " beats a minute"),
               -1;
    // The readers above return fallbacks on bad input, so the flag has to be asked before the
    // length is worked out from their values.
    if (!ok_) return -1;
    // At most kMaxBars * kMaxBeatsPerBar * 480 ticks: well inside 32 bits.
    track.lengthTicks =
        static_cast<uint32_t>(bars) * static_cast<uint32_t>(track.beatsPerBar) * kTicksPerBeat;

    std::vector<std::pair<std::string, TrackInstrument>> instruments;
    if (t.contains("instruments"))
        for (const auto& [name, def] : t["instruments"].items()) {
            TrackInstrument ins;
            const std::string iw = tf + ".instruments." + name;
            // The fallback of -1 lies outside the valid range, which makes a missing channel an
            // error.
            const float channel = Number(def, "channel", -1, iw);
            if (channel < 0 || channel > 9) {
                Fail(iw + ".channel", "music uses MIDI channels 0 to 9 (9 is the drum channel)");
                continue;
            }
            ins.channel = static_cast<uint8_t>(channel);
            // Channel 9 counts as drums unless the file says otherwise, and drum instruments are
            // left out of transposing below.
            ins.drums = Bool(def, "drums", ins.channel == 9, iw);
            ins.program = static_cast<uint8_t>(std::clamp(Number(def, "program", 0, iw), 0.0f, 127.0f));
            ins.bank = static_cast<uint8_t>(std::clamp(Number(def, "bank", 0, iw), 0.0f, 127.0f));
            ins.volume = static_cast<uint8_t>(std::clamp(Number(def, "volume", 100, iw), 0.0f, 127.0f));
            ins.pan = static_cast<uint8_t>(std::clamp(Number(def, "pan", 64, iw), 0.0f, 127.0f));
            instruments.emplace_back(name, ins);
            track.instruments.push_back(ins);
        }
    if (t.contains("patterns") && t["patterns"].is_array())
        for (size_t i = 0; i < t["patterns"].size(); ++i) {
            const json& p = t["patterns"][i];
            const std::string pw = tf + ".patterns[" + std::to_string(i) + "]";
            const std::string insName = Text(p, "instrument", pw);
            // Points into `instruments`, which no longer grows once the patterns are being read.
            const TrackInstrument* ins = nullptr;
            for (const auto& [n, v] : instruments)
                if (n == insName) ins = &v;
            if (!ins) {
                Fail(pw + ".instrument", "unknown instrument \"" + insName + "\"");
                continue;
            }
            const int stepsPerBeat = Int(p, "stepsPerBeat", 4, 1, kTicksPerBeat, pw);
            // Steps must fall on whole ticks: 4 per beat gives 480 / 4 = 120 ticks, while 7 would
            // not divide evenly. Int has already ruled out 0, so the remainder is defined.
            if (kTicksPerBeat % stepsPerBeat != 0) {
                Fail(pw + ".stepsPerBeat", "must divide 480 (1, 2, 3, 4, 6, 8, 12, ...)");
                continue;
            }
            const uint32_t stepTicks = static_cast<uint32_t>(kTicksPerBeat / stepsPerBeat);
            int fromBar = 1, toBar = bars;
            if (p.contains("bars")) {
                const json& b = p["bars"];
                // The first bar is read before the last, whose lower limit it is, so a reversed
                // range is refused.
                if (!b.is_array() || b.size() != 2 || !ReadJsonNumber(b[0], fromBar, 1, bars) ||
                    !ReadJsonNumber(b[1], toBar, fromBar, bars)) {
                    Fail(pw + ".bars", "expected [first bar, last bar], 1-based, within the track's " +
                                           std::to_string(bars) + " bars");
                    continue;
                }
            }
            std::vector<ParsedStep> steps;
            int total = 0;
            std::string noteError;
            if (!ParseNoteSequence(Text(p, "notes", pw), steps, total, noteError)) {
                Fail(pw + ".notes", noteError);
                continue;
            }
            // A pattern without steps must be skipped: patternTicks would be 0, and the loop below
            // would never move on.
            if (total == 0) continue;
            const int velocity = Int(p, "velocity", 90, 0, 127, pw);
            const int transpose = Int(p, "transpose", 0, -127, 127, pw);
            const float gateFraction = std::clamp(Number(p, "gate", 0.9f, pw), 0.05f, 1.0f);
            // Bars count from 1 and the last one is included. For bars 2 to 3 with four beats
            // each, begin is 1 * 4 * 480 = 1920 and end is 3 * 4 * 480 = 5760.
            const uint32_t begin = static_cast<uint32_t>((fromBar - 1) * track.beatsPerBar * kTicksPerBeat);
            const uint32_t end = static_cast<uint32_t>(toBar * track.beatsPerBar * kTicksPerBeat);
            const uint32_t patternTicks = static_cast<uint32_t>(total) * stepTicks;
            // Repeats the pattern until the bar range is full. The event count is tested once per
            // repeat, which stops a runaway expansion early; it may overshoot by one repeat, and
            // the check after the loops then rejects the track.
            for (uint32_t base = begin; base < end && track.events.size() <= kMaxTrackEvents;
                 base += patternTicks)
                for (const auto& s : steps) {
                    const uint32_t on = base + static_cast<uint32_t>(s.start) * stepTicks;
                    // The last repeat may be cut short: notes starting past the range are dropped,
                    // and those reaching over its end are shortened to it.
                    if (on >= end) continue;
                    // The gate is the share of its written length that a note sounds: two steps of
                    // 120 ticks at a gate of 0.5 last 120 ticks. At least one tick remains, so the
                    // off always comes after the on.
                    const uint32_t len = std::max<uint32_t>(
                        1, static_cast<uint32_t>(static_cast<float>(s.steps * stepTicks) * gateFraction));
                    const uint32_t off = std::min(on + len, end);
                    for (uint8_t k = 0; k < s.count; ++k) {
                        const int key = std::clamp(s.keys[k] + (ins->drums ? 0 : transpose), 0, 127);
                        const int vel = std::clamp(velocity + s.velocityOffset, 1, 127);
                        track.events.push_back(
                            {on, 1, ins->channel, static_cast<uint8_t>(key), static_cast<uint8_t>(vel)});
                        track.events.push_back({off, 0, ins->channel, static_cast<uint8_t>(key), 0});
                    }
                }
        }
    if (track.events.size() > kMaxTrackEvents)
        return Fail(tf, "more than " + std::to_string(kMaxTrackEvents) +
                            " notes; shorten the track or its patterns"),
               -1;
    // As in Phrase, an off goes before an on at the same tick, so that a repeated key sounds
    // again.
    std::stable_sort(track.events.begin(), track.events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.on < b.on;
    });
    if (t.contains("markers") && t["markers"].is_array())
        for (const auto& m : t["markers"]) {
            TrackMarker mk;
            const int bar = Int(m, "bar", 1, 1, bars, tf + ".markers");
            const float beat = Number(m, "beat", 1, tf + ".markers");
            // Beats count from 1 and may have fractions. In a bar of four, 4.5 is still inside and
            // 5 already belongs to the next bar.
            if (!(beat >= 1.0f && beat < static_cast<float>(track.beatsPerBar) + 1.0f)) {
                Fail(tf + ".markers", "a marker's beat must lie within its bar");
                continue;
            }
            // Bar 3, beat 2.5 with four beats to the bar gives (2 * 4 + 1.5) * 480 = 4560 ticks.
            mk.tick =
                static_cast<uint32_t>((static_cast<float>((bar - 1) * track.beatsPerBar) + (beat - 1.0f)) *
                                      static_cast<float>(kTicksPerBeat));
            mk.name = Text(m, "name", tf + ".markers");
            // Markers without a name are left out without an error.
            if (mk.tick < track.lengthTicks && !mk.name.empty()) track.markers.push_back(std::move(mk));
        }
    std::sort(track.markers.begin(), track.markers.end(),
              [](const TrackMarker& a, const TrackMarker& b) { return a.tick < b.tick; });
    // Bad instruments, patterns and markers were skipped only to report them all; a track with any
    // of them is not stored.
    if (!ok_) return -1;
    bank_.tracks.push_back(std::move(track));
    return static_cast<int>(bank_.tracks.size() - 1);
}

}  // namespace

// Reads the file with a size limit and passes its folder on, since the tracks it names are looked
// up relative to the bank. If the file cannot be read, the bank keeps its former contents.
bool AudioBank::Load(const std::filesystem::path& file) {
    ReadResult read = ReadWholeFile(file, JsonDocument::MaxBytes);
    if (!read.Ok()) {
        Log::Error("Audio bank " + file.string() + " cannot be read (" + read.Error +
                   "); the game runs without sound");
        return false;
    }
    return LoadText(read.Text, file.parent_path(), file.string());
}

// Replaces the whole bank. The old contents go first, so text that does not parse leaves the bank
// empty, and indexes or pointers from an earlier load no longer hold. True means that the text was
// a JSON object; single events may still have been left out, with the reasons in the log.
bool AudioBank::LoadText(std::string_view text, const std::filesystem::path& folder,
                         std::string_view sourceName) {
    *this = AudioBank{};
    const std::string source(sourceName);
    std::string error;
    const std::optional<JsonDocument> doc = JsonDocument::Parse(std::string(text), source, error);
    if (!doc) {
        Log::Error("Audio bank " + error);
        return false;
    }
    const json& root = doc->Root();
    if (!root.is_object()) {
        Log::Error("Audio bank " + source + ": expected an object with \"parameters\" and \"events\"");
        return false;
    }
    Reader reader(*this, source);
    soundFont = reader.Text(root, "soundFont", "bank", "sounds/sf2/TimGM6mb.sf2");
    // Read before the events, which store the position of a parameter in this list. A failure here
    // is logged but does not block the events, since each event starts with a fresh flag.
    if (root.contains("parameters"))
        for (const auto& [name, def] : root["parameters"].items()) {
            if (static_cast<int>(parameters.size()) >= kMaxGlobalParameters) {
                reader.Fail("parameters", "at most " + std::to_string(kMaxGlobalParameters));
                break;
            }
            GlobalParameterDesc p;
            p.name = name;
            p.min = reader.Number(def, "min", 0, "parameters." + name);
            p.max = reader.Number(def, "max", 1, "parameters." + name);
            // Read after the minimum, which serves as the starting value when no default is given.
            p.value = reader.Number(def, "default", p.min, "parameters." + name);
            parameters.push_back(p);
        }
    if (root.contains("events") && root["events"].is_object())
        for (const auto& [path, def] : root["events"].items())
            reader.Event(path, def, folder);
    // Must follow the last insertion: Event only appends, and FindEventIndex needs the list in
    // order of path.
    std::sort(events.begin(), events.end(),
              [](const EventDescription& a, const EventDescription& b) { return a.path < b.path; });
    return true;
}

// Binary search for the first path not below the one asked for; it is a match only if the two are
// equal. Gives -1 otherwise, also for an empty bank.
int AudioBank::FindEventIndex(std::string_view path) const {
    auto it = std::lower_bound(events.begin(), events.end(), path,
                               [](const EventDescription& e, std::string_view p) { return e.path < p; });
    return it != events.end() && it->path == path ? static_cast<int>(it - events.begin()) : -1;
}

// The pointer goes into the events vector and is valid only until the bank is loaded again. Null
// when the path is unknown.
const EventDescription* AudioBank::FindEvent(std::string_view path) const {
    const int i = FindEventIndex(path);
    return i >= 0 ? &events[static_cast<size_t>(i)] : nullptr;
}

// The id is the position in `parameters`, so that list must keep its order once events refer to
// it. An unknown name gives a default id, which Reader::Param tells apart with IsValid.
ParameterId AudioBank::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return ParameterId{static_cast<int16_t>(i)};
    return {};
}

}  // namespace tw
