/*
 * Reads and writes replay files. Load fetches the text under a size limit and hands it to Parse,
 * which checks every key and value and stops at the first error with its place in the file. Checks
 * that need several keys at once wait until the whole object has been read, as keys may come in
 * any order. Parse leaves the events sorted by frame, which playback relies on. ToJson writes the
 * same keys that Parse knows, and Save puts that text on disk.
 */
#include "replay/Replay.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.h"
#include "platform/os/Format.h"
#include "platform/os/WholeFile.h"
#include "platform/reflect/JsonNumbers.h"

namespace {

// Hand-written files are small; anything larger is not a replay.
constexpr size_t kMaxFileBytes = 16u << 20;
// A frame time above the loop's cap (1/3 s) would not be honoured frame for frame.
constexpr float kMaxFrameTime = 1.0f / 3.0f;

// Names match exactly, in lower case. They must stay in step with InputName, or a saved replay
// would not load again.
std::optional<ReplayInput> InputOf(std::string_view name) {
    if (name == "down") return ReplayInput::Down;
    if (name == "up") return ReplayInput::Up;
    if (name == "dispense") return ReplayInput::Dispense;
    return std::nullopt;
}

// The callers pass bounds that fit an int, so narrowing the result afterwards loses nothing.
bool ReadInt(const nlohmann::json& v, long min, long max, long& out) {
    return tw::ReadJsonNumber(v, out, min, max);
}

}  // namespace

const char* Replay::InputName(ReplayInput input) {
    switch (input) {
        case ReplayInput::Down:
            return "down";
        case ReplayInput::Up:
            return "up";
        case ReplayInput::Dispense:
            return "dispense";
    }
    // Reached only by a value outside the enum; the text written then is still one that Parse
    // accepts.
    return "down";
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file, std::string& error) {
    tw::ReadResult read = tw::ReadWholeFile(file, kMaxFileBytes);
    if (!read.Ok()) {
        // Only the size limit gets a message of its own; other failures pass on what the reader
        // reported.
        error =
            read.Status == tw::ReadStatus::TooLarge ? file.string() + ": too large for a replay" : read.Error;
        return std::nullopt;
    }
    return Parse(file.string(), std::move(read.Text), error);
}

std::optional<Replay> Replay::Parse(std::string_view fileName, std::string text, std::string& error) {
    // The same limit applies again because Parse can be called directly with text that never went
    // through Load.
    auto doc = tw::JsonDocument::Parse(std::move(text), fileName, error, kMaxFileBytes);
    if (!doc) return std::nullopt;
    // Fills `error` and returns nullopt, so that a check can fail in one statement. `key` is true
    // where the key itself is wrong and false where its value is.
    auto fail = [&](std::string_view pointer, bool key, std::string message) {
        error = tw::ContentErrorLine(fileName, doc->Locate(pointer, key), pointer, message);
        return std::nullopt;
    };
    const nlohmann::json& root = doc->Root();
    if (!root.is_object())
        return fail("", false, "expected {\"scene\": \"scenes/level1.json\", \"events\": [...]}");

    Replay replay;
    bool haveScene = false, haveEvents = false;
    for (const auto& [key, value] : root.items()) {
        const std::string at = tw::PointerChild("", key);
        if (key == "scene") {
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                return fail(at, false, "expected a scene path such as \"scenes/level1.json\"");
            replay.Scene = value.get<std::string>();
            haveScene = true;
        } else if (key == "frameTime") {
            // A value that is no number becomes -1 and fails the range check with the same
            // message. With the slack, 0.004166666 is accepted as 1/240, while 0.00416666 is
            // already too small.
            const double t = value.is_number() ? value.get<double>() : -1.0;
            // 1/240 written in decimals may round below the float 1/240: a part in a million of slack.
            if (!(t >= MinFrameTime * (1.0 - 1e-6) && t <= kMaxFrameTime))
                return fail(at, false,
                            "expected seconds per frame, from 1/240 to 1/3 (0.016666668 is 60 fps)");
            replay.FrameTime = static_cast<float>(t);
        } else if (key == "events") {
            if (!value.is_array())
                return fail(at, false, "expected an array of {\"frame\": N, \"input\": \"down\"}");
            for (size_t i = 0; i < value.size(); ++i) {
                // Gives paths such as "/events/2", to which the field's name is added for errors
                // inside the event.
                const std::string eventAt = tw::PointerChild(at, i);
                const nlohmann::json& e = value[i];
                if (!e.is_object())
                    return fail(eventAt, false,
                                "expected {\"frame\": N, \"input\": \"down\" | \"up\" | \"dispense\"}");
                ReplayEvent event;
                bool haveFrame = false, haveInput = false;
                for (const auto& [field, v] : e.items()) {
                    const std::string fieldAt = tw::PointerChild(eventAt, field);
                    if (field == "frame") {
                        // Frame is a long, but the limit is the largest int, so the range is the
                        // same where long is wider.
                        if (!ReadInt(v, 0, std::numeric_limits<int>::max(), event.Frame))
                            return fail(fieldAt, false, "expected a frame number, 0 or more");
                        haveFrame = true;
                    } else if (field == "input") {
                        const auto input =
                            v.is_string() ? InputOf(v.get_ref<const std::string&>()) : std::nullopt;
                        if (!input) return fail(fieldAt, false, "expected \"down\", \"up\" or \"dispense\"");
                        event.Input = *input;
                        haveInput = true;
                    } else {
                        // Refusing unknown keys makes a misspelt one show up at its own place
                        // instead of being ignored.
                        return fail(fieldAt, true,
                                    "unknown key \"" + field + "\" (known: \"frame\", \"input\")");
                    }
                }
                // Tested after the loop because the two fields may stand in either order; without
                // the flags a missing one would silently become frame 0 or "down".
                if (!haveFrame) return fail(eventAt, false, "the event has no \"frame\"");
                if (!haveInput) return fail(eventAt, false, "the event has no \"input\"");
                replay.Events.push_back(event);
            }
            haveEvents = true;
        } else if (key == "lapMilliseconds") {
            long ms = 0;
            if (!ReadInt(value, 0, std::numeric_limits<int>::max(), ms))
                return fail(at, false, "expected whole milliseconds, 0 or more");
            replay.LapMilliseconds = static_cast<int>(ms);
        } else if (key == "stars") {
            // 0 is a valid rating: a lap on a level without thresholds earns it.
            long stars = 0;
            if (!ReadInt(value, 0, 3, stars)) return fail(at, false, "expected 0, 1, 2 or 3");
            replay.Stars = static_cast<int>(stars);
        } else {
            return fail(
                at, true,
                "unknown key \"" + key +
                    "\" (known: \"scene\", \"frameTime\", \"events\", \"lapMilliseconds\", \"stars\")");
        }
    }
    if (!haveScene) return fail("", false, "the replay names no \"scene\"");
    if (!haveEvents) return fail("", false, "the replay has no \"events\" (an empty list is allowed)");
    // This waits for the end because "frameTime" may follow "events" in the file. It must also run
    // before the sort, while index i is still the event's place in the file. At the default frame
    // time, frame 17999 is just under 300 s and passes, while 18000 lands a hair above it, as the
    // float 1/60 is rounded up, and is refused.
    for (size_t i = 0; i < replay.Events.size(); ++i)
        if (static_cast<double>(replay.Events[i].Frame) * replay.FrameTime > MaxEventSeconds)
            return fail(
                tw::PointerChild(tw::PointerChild("/events", i), "frame"), false,
                tw::Format("frame {0} is more than {1} s into the run; a replay's events lie within it",
                           replay.Events[i].Frame, MaxEventSeconds));
    // Hand-edited files may list frames out of order; a frame's own events keep their order.
    std::stable_sort(replay.Events.begin(), replay.Events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.Frame < b.Frame; });
    // The player takes the last element as the latest event and walks the list forward only, so
    // both depend on the sorted order.
    return replay;
}

std::string Replay::ToJson() const {
    // One event per line, so that a diff or a hand edit touches one line.
    nlohmann::json scene = Scene;
    // Going through a JSON value makes dump() add the quotes and escape any in the path.
    std::string out = "{\n  \"scene\": " + scene.dump() + ",\n";
    out += tw::Format("  \"frameTime\": {0},\n", FrameTime);  // shortest text that reads back the same
    out += "  \"events\": [";
    for (size_t i = 0; i < Events.size(); ++i) {
        // The comma goes before every event but the first, so none trails the last one.
        out += i ? ",\n" : "\n";
        out += tw::Format("    {\"frame\": {0}, \"input\": \"{1}\"}", Events[i].Frame,
                          InputName(Events[i].Input));
    }
    // Without events this gives "[]" on one line, which Parse accepts; leaving the key out would
    // make the file fail to load.
    out += Events.empty() ? "]" : "\n  ]";
    // Tests whether a value is present, not whether it is zero: a lap rated 0 stars still writes
    // "stars": 0.
    if (LapMilliseconds) out += tw::Format(",\n  \"lapMilliseconds\": {0}", *LapMilliseconds);
    if (Stars) out += tw::Format(",\n  \"stars\": {0}", *Stars);
    out += "\n}\n";
    return out;
}

bool Replay::Save(const std::filesystem::path& file, std::string& error) const {
    return tw::ReplaceWholeFile(file, ToJson(), error);
}
