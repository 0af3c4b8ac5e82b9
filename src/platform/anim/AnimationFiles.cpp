/*
 * Turns the JSON text of clips and controllers into AnimationClip and AnimatorController objects,
 * or into one error line that names the place at fault. ParseClip and ParseController parse the
 * text to a document, wrap it in a FileReader and walk it field by field; the walk stops at the
 * first failure, and the half-filled object is dropped. A controller is read as parameters, then
 * states, then transitions, because later sections look up names added by earlier ones. The
 * loaders registered at start-up connect this parsing to the asset cache, and LoadClip and
 * LoadController go through that cache. A controller that names a clip file therefore loads it by
 * the same route as a scene would.
 */
#include "platform/anim/AnimationFiles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/anim/Animator.h"
#include "platform/content/AssetKinds.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonDocument.h"
#include "platform/os/WholeFile.h"
#include "platform/reflect/JsonNumbers.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/TypeRegistry.h"

namespace tw {

namespace {

using nlohmann::json;

// Walks one parsed file; the first failure is kept as the file's one error line.
struct FileReader {
    // The reader only refers to the document, the file name and the caller's error string, so all
    // three must outlive it. The parse functions keep it as a local beside the document for this
    // reason.
    const JsonDocument& doc;
    std::string_view file;
    std::string& error;
    // Set by the first Fail and not cleared again, so a reader serves one parse only.
    bool failed = false;

    // Returns false in every case, so a caller can report and leave with a single return
    // statement. Later calls leave the message alone, which lets an outer reader add a general
    // complaint after an inner one has already given the exact cause. Pass key as true when the
    // member's name is at fault rather than its value.
    bool Fail(std::string_view pointer, std::string message, bool key = false) {
        if (!failed) error = ContentErrorLine(file, doc.Locate(pointer, key), pointer, message);
        failed = true;
        return false;
    }

    // Refuses keys outside `allowed`, so that a misspelt key cannot pass for a default.
    bool Keys(const json& object, std::string_view pointer, std::initializer_list<std::string_view> allowed) {
        // The object must already be known to be a JSON object, which callers check first. For
        // "lenght" in a clip the message lists "length", "loop", "tracks" and "events" as the
        // known keys.
        for (const auto& [key, value] : object.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                std::string list;
                for (std::string_view a : allowed)
                    list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
                return Fail(PointerChild(pointer, key), "unknown key \"" + key + "\" (known: " + list + ")",
                            true);
            }
        return true;
    }

    // A missing key counts as success and leaves out untouched, so the caller's preset value is
    // the default, and a caller that needs the key must test for it separately. The bound is
    // inclusive: with min 0, a value of 0 passes and -0.5 is refused. The message prints min as an
    // integer, so pass whole numbers.
    bool Number(const json& object, std::string_view pointer, const char* key, float& out, float min) {
        // The lookup below uses the const operator[], which in nlohmann::json must not be given a
        // key that is absent, so this test has to come first. The same pairing of contains and []
        // is used throughout the file.
        if (!object.contains(key)) return true;
        const json& v = object[key];
        if (!ReadJsonNumber(v, out))
            return Fail(PointerChild(pointer, key), std::string("expected a number for \"") + key + "\"");
        if (out < min)
            return Fail(PointerChild(pointer, key), std::string("\"") + key + "\" must be at least " +
                                                        std::to_string(static_cast<int>(min)));
        return true;
    }

    // An empty string is refused even when the key is optional. After success, an empty out that
    // started empty therefore means the key was absent, which ReadClip relies on to tell node
    // tracks from component tracks.
    bool Text(const json& object, std::string_view pointer, const char* key, std::string& out,
              bool required) {
        if (!object.contains(key)) {
            if (required) return Fail(pointer, std::string("missing \"") + key + "\"");
            return true;
        }
        const json& v = object[key];
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return Fail(PointerChild(pointer, key),
                        std::string("expected a non-empty string for \"") + key + "\"");
        out = v.get<std::string>();
        return true;
    }
};

// Lets the shared field readers (curves) report into the file's error line.
class CodecContext final : public ReadContext {
public:
    // The pointer is fixed for the whole field, so whatever the curve reader complains about is
    // reported at the track's "curve" member. The context must not outlive the FileReader it
    // refers to.
    CodecContext(FileReader& reader, std::string pointer) : reader_(reader), pointer_(std::move(pointer)) {}
    // A curve holds no references to scene objects, so resolving gives null and binding does
    // nothing.
    Object* Resolve(std::string_view) override { return nullptr; }
    void Bind(RefBase&, const Object*) override {}
    void Fail(std::string message) override { reader_.Fail(pointer_, std::move(message)); }

private:
    FileReader& reader_;
    std::string pointer_;
};

struct NodeProperty {
    std::string_view name;
    ClipProperty kind;
};
// The accepted spellings of "property" for a track without a component. ReadClip searches the
// table linearly and matches exactly, including case. A new entry here should also be added to the
// list in ReadClip's error message.
constexpr NodeProperty kNodeProperties[] = {
    {"position.x", ClipProperty::PositionX}, {"position.y", ClipProperty::PositionY},
    {"position.z", ClipProperty::PositionZ}, {"rotation.x", ClipProperty::RotationX},
    {"rotation.y", ClipProperty::RotationY}, {"rotation.z", ClipProperty::RotationZ},
    {"scale.x", ClipProperty::ScaleX},       {"scale.y", ClipProperty::ScaleY},
    {"scale.z", ClipProperty::ScaleZ},       {"active", ClipProperty::Active},
};

// A clip is not tied to a particular object when it is read, so an event's function can only be
// checked against all registered types. Passing means that some type has the method, not that the
// animated object does.
bool AnyTypeHasMethod(std::string_view name) {
    for (const TypeInfo* type : TypeRegistry::All())
        if (type->FindMethod(name)) return true;
    return false;
}

// Fills clip in place and may leave it partly filled on failure, so callers must discard it when
// this returns false. The at pointer is "" for a clip file and something like "/states/0/clip" for
// one written inside a controller, which keeps error positions right in both cases.
bool ReadClip(FileReader& r, const json& root, std::string_view at, AnimationClip& clip) {
    if (!root.is_object())
        return r.Fail(
            at,
            "expected a clip: {\"length\": seconds, \"loop\": false, \"tracks\": [...], \"events\": [...]}");
    if (!r.Keys(root, at, {"length", "loop", "tracks", "events"})) return false;
    // Negative means that no length was given. A length from the file cannot be negative, because
    // Number refuses anything below 0, so the two cases stay distinct down to Finish and the check
    // after it.
    float length = -1.0f;
    if (!r.Number(root, at, "length", length, 0.0f)) return false;
    if (root.contains("loop")) {
        if (!root["loop"].is_boolean())
            return r.Fail(PointerChild(at, "loop"), "expected true or false for \"loop\"");
        clip.Loop = root["loop"].get<bool>();
    }
    if (root.contains("tracks")) {
        const json& tracks = root["tracks"];
        const std::string tracksAt = PointerChild(at, "tracks");
        if (!tracks.is_array()) return r.Fail(tracksAt, "expected an array of tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const json& t = tracks[i];
            const std::string p = PointerChild(tracksAt, i);
            if (!t.is_object())
                return r.Fail(p,
                              "expected a track: {\"path\": \"Child\", \"property\": \"position.y\", "
                              "\"curve\": {...}}");
            if (!r.Keys(t, p, {"path", "component", "property", "curve"})) return false;
            ClipTrack track;
            // Read by hand instead of through Text because an empty path is allowed here, and a
            // missing one leaves the track's default.
            if (t.contains("path")) {
                if (!t["path"].is_string())
                    return r.Fail(PointerChild(p, "path"), "expected a node path such as \"Body/Hand\"");
                track.Path = t["path"].get<std::string>();
            }
            if (!r.Text(t, p, "component", track.Component, false) ||
                !r.Text(t, p, "property", track.Property, true))
                return false;
            // Without a component the property must be one of the node properties, so "position.y"
            // becomes PositionY. With one, the type name must be registered and the property name
            // is kept as text in the track.
            if (track.Component.empty()) {
                auto it = std::find_if(std::begin(kNodeProperties), std::end(kNodeProperties),
                                       [&](const NodeProperty& n) { return n.name == track.Property; });
                if (it == std::end(kNodeProperties))
                    return r.Fail(
                        PointerChild(p, "property"),
                        "unknown node property \"" + track.Property +
                            "\": use position.x|y|z, rotation.x|y|z, scale.x|y|z or active, or name a "
                            "\"component\" for a component's property");
                track.Kind = it->kind;
            } else {
                if (!TypeRegistry::Find(track.Component))
                    return r.Fail(PointerChild(p, "component"),
                                  "unknown component type \"" + track.Component + "\"");
                track.Kind = ClipProperty::ComponentProperty;
            }
            if (!t.contains("curve")) return r.Fail(p, "missing \"curve\"");
            // Built afresh for each track so that its pointer names this track's curve, for
            // example "/tracks/2/curve". If the codec has already reported a reason through it,
            // the "bad curve" message below is ignored; it only shows when the codec fails
            // silently.
            CodecContext ctx(r, PointerChild(p, "curve"));
            if (!FieldCodec<AnimationCurve>::Read(t["curve"], track.Curve, ctx))
                return r.Fail(PointerChild(p, "curve"), "bad curve");
            clip.Tracks.push_back(std::move(track));
        }
    }
    if (root.contains("events")) {
        const json& events = root["events"];
        const std::string eventsAt = PointerChild(at, "events");
        if (!events.is_array()) return r.Fail(eventsAt, "expected an array of events");
        for (size_t i = 0; i < events.size(); ++i) {
            const json& e = events[i];
            const std::string p = PointerChild(eventsAt, i);
            if (!e.is_object())
                return r.Fail(p, "expected an event: {\"time\": seconds, \"function\": \"Name\"}");
            if (!r.Keys(e, p, {"time", "function", "argument"})) return false;
            ClipEvent event;
            // Number accepts a missing key, so a required time needs its own test.
            if (!e.contains("time")) return r.Fail(p, "missing \"time\"");
            if (!r.Number(e, p, "time", event.Time, 0.0f) || !r.Text(e, p, "function", event.Function, true))
                return false;
            if (!AnyTypeHasMethod(event.Function))
                return r.Fail(PointerChild(p, "function"), "no component type has a method \"" +
                                                               event.Function + "\" that events may call");
            // Null is accepted and stored like a number or a string, while booleans, arrays and
            // objects are refused.
            if (e.contains("argument")) {
                const json& a = e["argument"];
                if (!a.is_null() && !a.is_number() && !a.is_string())
                    return r.Fail(PointerChild(p, "argument"),
                                  "expected a number or a string for \"argument\"");
                event.Argument = a;
            }
            clip.Events.push_back(std::move(event));
        }
    }
    // Finish comes before the check because the check compares against clip.Length. Only an
    // explicit length is checked: with "length": 1.0 an event at 1.0 passes and one at 1.5 is
    // refused. The error points at the length, not at the event.
    clip.Finish(length);
    if (length >= 0.0f)
        for (size_t i = 0; i < clip.Events.size(); ++i)
            if (clip.Events[i].Time > clip.Length)
                return r.Fail(PointerChild(at, "length"),
                              "an event lies after the end of the clip (\"length\")");
    return true;
}

// The result has meaning only when ok is true; for an unknown name the Trigger returned is a mere
// filler. Names are matched exactly, in lower case.
AnimatorParameterType ParameterType(std::string_view name, bool& ok) {
    ok = true;
    if (name == "trigger") return AnimatorParameterType::Trigger;
    if (name == "bool") return AnimatorParameterType::Bool;
    if (name == "int") return AnimatorParameterType::Int;
    if (name == "float") return AnimatorParameterType::Float;
    ok = false;
    return AnimatorParameterType::Trigger;
}

// Fills one controller through Parameters, States and Transitions, called in that order. States
// are looked up by name only after all have been added, so a transition may refer to any state in
// the file. Conditions store parameter indices, so parameters must not be reordered once
// transitions are read.
struct ControllerReader {
    FileReader& r;
    // May be null, in which case only clips written inline are accepted.
    const ContentPaths* paths;
    AnimatorController& out;

    // Gives the state's index, AnyState for "*" where allowAny permits it, or -2 after reporting
    // an error. The comma expressions report first and then yield -2. Where "*" is not allowed it
    // is looked up like an ordinary name.
    int StateIndex(const json& v, std::string_view pointer, bool allowAny) {
        if (!v.is_string()) return r.Fail(pointer, "expected a state name"), -2;
        const auto& name = v.get_ref<const std::string&>();
        if (allowAny && name == "*") return AnimatorTransition::AnyState;
        const int s = out.FindState(Animator::StringToHash(name));
        if (s < 0)
            return r.Fail(pointer,
                          "no state named \"" + name + "\"" + (allowAny ? " (\"*\" is any state)" : "")),
                   -2;
        return s;
    }

    // The section is optional. Defaults of all types are kept as a float, so a bool becomes 1 or 0
    // and an int is converted; with no default the value is 0.
    bool Parameters(const json& root) {
        if (!root.contains("parameters")) return true;
        const json& list = root["parameters"];
        if (!list.is_array()) return r.Fail("/parameters", "expected an array of parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            const std::string at = PointerChild("/parameters", i);
            if (!p.is_object())
                return r.Fail(at, "expected a parameter: {\"name\": \"insert\", \"type\": \"trigger\"}");
            if (!r.Keys(p, at, {"name", "type", "default"})) return false;
            std::string name, typeName;
            if (!r.Text(p, at, "name", name, true) || !r.Text(p, at, "type", typeName, true)) return false;
            bool ok;
            const AnimatorParameterType type = ParameterType(typeName, ok);
            if (!ok)
                return r.Fail(PointerChild(at, "type"),
                              "unknown type \"" + typeName + "\": use trigger, bool, int or float");
            // Lookup goes by the hash of the name, so two names with equal hashes would also count
            // as a duplicate. The test must come before AddParameter, or the parameter would find
            // itself.
            if (out.FindParameter(Animator::StringToHash(name)) >= 0)
                return r.Fail(PointerChild(at, "name"), "parameter \"" + name + "\" is declared twice");
            float value = 0.0f;
            if (p.contains("default")) {
                const json& d = p["default"];
                const std::string dAt = PointerChild(at, "default");
                if (type == AnimatorParameterType::Trigger) return r.Fail(dAt, "a trigger has no default");
                if (type == AnimatorParameterType::Bool) {
                    if (!d.is_boolean()) return r.Fail(dAt, "expected true or false");
                    value = d.get<bool>() ? 1.0f : 0.0f;
                } else if (type == AnimatorParameterType::Int) {
                    int whole = 0;
                    if (!ReadJsonNumber(d, whole)) return r.Fail(dAt, "expected a whole number");
                    value = static_cast<float>(whole);
                } else {
                    if (!ReadJsonNumber(d, value)) return r.Fail(dAt, "expected a number");
                }
            }
            out.AddParameter(name, type, value);
        }
        return true;
    }

    // At least one state is required. The default state is read after the loop, when every state
    // has been added, and without "defaultState" the controller keeps its own initial value.
    bool States(const json& root) {
        if (!root.contains("states")) return r.Fail("", "missing \"states\"");
        const json& list = root["states"];
        if (!list.is_array() || list.empty())
            return r.Fail("/states", "expected an array of one or more states");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& s = list[i];
            const std::string at = PointerChild("/states", i);
            if (!s.is_object())
                return r.Fail(at,
                              "expected a state: {\"name\": \"Idle\", \"clip\": \"animation/idle.json\"}");
            if (!r.Keys(s, at, {"name", "clip", "speed"})) return false;
            std::string name;
            if (!r.Text(s, at, "name", name, true)) return false;
            if (out.FindState(Animator::StringToHash(name)) >= 0)
                return r.Fail(PointerChild(at, "name"), "state \"" + name + "\" is declared twice");
            float speed = 1.0f;
            if (s.contains("speed")) {
                const json& v = s["speed"];
                if (!ReadJsonNumber(v, speed)) return r.Fail(PointerChild(at, "speed"), "expected a number");
            }
            // Stays null when "clip" is missing or null, giving a state without a clip. Otherwise
            // it either owns an inline clip or points, without owning, at a clip loaded from a
            // file.
            std::shared_ptr<const AnimationClip> clip;
            if (s.contains("clip") && !s["clip"].is_null()) {
                const json& c = s["clip"];
                const std::string clipAt = PointerChild(at, "clip");
                if (c.is_object()) {
                    // The inline clip takes the state's name, and its source path joins the file
                    // and the position, as in "hero.json#/states/0/clip". Reading it with the same
                    // FileReader puts its errors in the controller's own error line.
                    auto inline_ = std::make_shared<AnimationClip>();
                    inline_->Name = name;
                    inline_->SourcePath = std::string(r.file) + "#" + clipAt;
                    if (!ReadClip(r, c, clipAt, *inline_)) return false;
                    clip = std::move(inline_);
                } else if (c.is_string()) {
                    if (!paths)
                        return r.Fail(clipAt, "clip files need a content folder; write the clip inline");
                    // The clip file's failure is collected separately and then wrapped by Fail, so
                    // the final message gives both the place in the controller that names the clip
                    // and the reason the clip did not load.
                    std::string why;
                    const AnimationClip* file =
                        AnimationFiles::LoadClip(*paths, c.get_ref<const std::string&>(), why);
                    if (!file) return r.Fail(clipAt, why);
                    // The asset cache owns clip files; the state only points at them.
                    clip = std::shared_ptr<const AnimationClip>(std::shared_ptr<const void>(), file);
                } else {
                    return r.Fail(clipAt,
                                  "expected the content path of a clip file, a clip written inline, or null");
                }
            }
            out.AddState(name, std::move(clip), speed);
        }
        if (root.contains("defaultState")) {
            const int s = StateIndex(root["defaultState"], "/defaultState", false);
            if (s < 0) return false;
            out.DefaultState = s;
        }
        return true;
    }

    // What a condition may contain depends on the parameter's type, so the parameter is looked up
    // first. Triggers take nothing more, bools take an optional "value", and ints and floats need
    // both "mode" and "value".
    bool Condition(const json& c, const std::string& at, AnimatorCondition& cond) {
        if (!c.is_object()) return r.Fail(at, "expected a condition: {\"parameter\": \"insert\"}");
        if (!r.Keys(c, at, {"parameter", "mode", "value"})) return false;
        std::string name;
        if (!r.Text(c, at, "parameter", name, true)) return false;
        cond.Parameter = out.FindParameter(Animator::StringToHash(name));
        if (cond.Parameter < 0)
            return r.Fail(PointerChild(at, "parameter"), "no parameter named \"" + name + "\"");
        const AnimatorParameterType type = out.Parameters[static_cast<size_t>(cond.Parameter)].Type;
        const std::string valueAt = PointerChild(at, "value");
        if (type == AnimatorParameterType::Trigger) {
            if (c.contains("mode") || c.contains("value"))
                return r.Fail(at,
                              "a trigger condition holds while the trigger is set: give only \"parameter\"");
            cond.Mode = AnimatorConditionMode::If;
            return true;
        }
        if (type == AnimatorParameterType::Bool) {
            if (c.contains("mode"))
                return r.Fail(PointerChild(at, "mode"), "a bool condition takes \"value\": true or false");
            // A missing value means true. So {"parameter": "grounded"} gives If, and adding
            // "value": false turns it into IfNot.
            cond.Mode = AnimatorConditionMode::If;
            if (c.contains("value")) {
                if (!c["value"].is_boolean()) return r.Fail(valueAt, "expected true or false");
                if (!c["value"].get<bool>()) cond.Mode = AnimatorConditionMode::IfNot;
            }
            return true;
        }
        std::string mode;
        if (!r.Text(c, at, "mode", mode, true)) return false;
        if (mode == "greater")
            cond.Mode = AnimatorConditionMode::Greater;
        else if (mode == "less")
            cond.Mode = AnimatorConditionMode::Less;
        else if (mode == "equals")
            cond.Mode = AnimatorConditionMode::Equals;
        else if (mode == "notEqual")
            cond.Mode = AnimatorConditionMode::NotEqual;
        else
            return r.Fail(PointerChild(at, "mode"),
                          "unknown mode \"" + mode + "\": use greater, less, equals or notEqual");
        if (!c.contains("value")) return r.Fail(at, "missing \"value\"");
        const json& v = c["value"];
        int whole = 0;
        // The type of the target selects the ReadJsonNumber overload, so an int parameter is read
        // as an int and then stored in the float threshold, while a float parameter is read
        // straight into it.
        if (type == AnimatorParameterType::Int ? !ReadJsonNumber(v, whole)
                                               : !ReadJsonNumber(v, cond.Threshold))
            return r.Fail(valueAt, type == AnimatorParameterType::Int ? "expected a whole number"
                                                                      : "expected a number");
        if (type == AnimatorParameterType::Int) cond.Threshold = static_cast<float>(whole);
        return true;
    }

    // The section is optional. Transitions are appended in file order, and each is added only once
    // all its parts have been read.
    bool Transitions(const json& root) {
        if (!root.contains("transitions")) return true;
        const json& list = root["transitions"];
        if (!list.is_array()) return r.Fail("/transitions", "expected an array of transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& t = list[i];
            const std::string at = PointerChild("/transitions", i);
            if (!t.is_object())
                return r.Fail(at, "expected a transition: {\"from\": \"Idle\", \"to\": \"Run\", ...}");
            if (!r.Keys(t, at, {"from", "to", "conditions", "exitTime"})) return false;
            if (!t.contains("from"))
                return r.Fail(at, "missing \"from\" (a state name, or \"*\" for any state)");
            if (!t.contains("to")) return r.Fail(at, "missing \"to\"");
            AnimatorTransition tr;
            tr.From = StateIndex(t["from"], PointerChild(at, "from"), true);
            // Compared with -2 exactly, not with any negative number, so that AnyState is not
            // mistaken for a failure. The target below cannot be AnyState, so there any negative
            // index is an error.
            if (tr.From == -2) return false;
            tr.To = StateIndex(t["to"], PointerChild(at, "to"), false);
            if (tr.To < 0) return false;
            if (t.contains("exitTime")) {
                // A separate flag records that the key was given, so an explicit exit time of 0
                // differs from none at all and satisfies the requirement below even without
                // conditions.
                tr.HasExitTime = true;
                if (!r.Number(t, at, "exitTime", tr.ExitTime, 0.0f)) return false;
            }
            if (t.contains("conditions")) {
                const json& conds = t["conditions"];
                const std::string condsAt = PointerChild(at, "conditions");
                if (!conds.is_array()) return r.Fail(condsAt, "expected an array of conditions");
                for (size_t k = 0; k < conds.size(); ++k) {
                    AnimatorCondition cond;
                    if (!Condition(conds[k], PointerChild(condsAt, k), cond)) return false;
                    tr.Conditions.push_back(cond);
                }
            }
            // With neither, nothing in the file would say when to leave the state. An empty
            // "conditions" array counts as none.
            if (!tr.HasExitTime && tr.Conditions.empty())
                return r.Fail(at, "a transition needs \"conditions\", an \"exitTime\", or both");
            out.Transitions.push_back(std::move(tr));
        }
        return true;
    }
};

// Syntax errors are formatted here directly, since a FileReader needs a parsed document to locate
// positions. An empty result means error has been filled.
std::optional<JsonDocument> ParseDocument(std::string_view fileName, std::string text, std::string& error) {
    JsonDocument::Error parseError;
    auto doc = JsonDocument::Parse(std::move(text), parseError);
    if (!doc) error = ContentErrorLine(fileName, parseError.position, parseError.pointer, parseError.message);
    return doc;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationFiles::ParseClip(std::string_view fileName, std::string text,
                                                               std::string& error) {
    auto doc = ParseDocument(fileName, std::move(text), error);
    if (!doc) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->SourcePath = std::string(fileName);
    // The clip is named after the file without folder or extension, so "animation/idle.json"
    // becomes "idle".
    clip->Name = std::filesystem::path(fileName).stem().string();
    FileReader r{*doc, fileName, error};
    if (!ReadClip(r, doc->Root(), "", *clip)) return nullptr;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationFiles::ParseController(std::string_view fileName,
                                                                          std::string text,
                                                                          const ContentPaths* paths,
                                                                          std::string& error) {
    auto doc = ParseDocument(fileName, std::move(text), error);
    if (!doc) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    controller->SourcePath = std::string(fileName);
    FileReader r{*doc, fileName, error};
    const json& root = doc->Root();
    if (!root.is_object())
        return r.Fail("",
                      "expected a controller: {\"parameters\": [...], \"states\": [...], "
                      "\"transitions\": [...]}"),
               nullptr;
    ControllerReader c{r, paths, *controller};
    // The short-circuiting || fixes the reading order and stops at the first section that fails.
    // The root's keys are checked first, so a misspelt section is reported instead of being taken
    // for an absent one.
    if (!r.Keys(root, "", {"parameters", "states", "defaultState", "transitions"}) || !c.Parameters(root) ||
        !c.States(root) || !c.Transitions(root))
        return nullptr;
    return controller;
}

namespace {

// The content path of a resolved file, for messages.
std::string ContentName(const ContentPaths& paths, const std::filesystem::path& file) {
    // Works on the path text alone, without touching the disk, and uses forward slashes on every
    // platform. With a root of "/game/content", the file "/game/content/animation/idle.json"
    // becomes "animation/idle.json".
    return file.lexically_relative(paths.Root()).generic_string();
}

// Fills text on success or error on failure, never both. The size limit is tested before the
// general failure so that it gets its own message; shifting the byte count right by 20 turns
// 4194304 into the 4 that is printed.
bool ReadAnimationFile(const std::filesystem::path& file, const std::string& name, std::string& text,
                       std::string& error) {
    ReadResult read = ReadWholeFile(file, AnimationFiles::MaxFileBytes);
    if (read.Status == ReadStatus::TooLarge) {
        error = name + ": larger than " + std::to_string(AnimationFiles::MaxFileBytes >> 20) +
                " MiB, which no animation file is";
        return false;
    }
    if (!read.Ok()) {
        error = name + ": cannot read: " + read.Error;
        return false;
    }
    text = std::move(read.Text);
    return true;
}

// The value is not needed for itself: initialising it runs the lambda, which registers both
// loaders during static initialisation. Each loader reads the file and hands the text to the
// matching parser, with the content path as the name used in messages.
const bool g_registered = [] {
    AssetKinds::Register(
        AnimationClip::AssetKind,
        AssetKinds::ContentLoader([](const ContentPaths& paths, const std::filesystem::path& file,
                                     std::string& error) -> std::shared_ptr<const void> {
            const std::string name = ContentName(paths, file);
            std::string text;
            if (!ReadAnimationFile(file, name, text, error)) return nullptr;
            return AnimationFiles::ParseClip(name, std::move(text), error);
        }));
    AssetKinds::Register(
        AnimatorController::AssetKind,
        AssetKinds::ContentLoader([](const ContentPaths& paths, const std::filesystem::path& file,
                                     std::string& error) -> std::shared_ptr<const void> {
            const std::string name = ContentName(paths, file);
            std::string text;
            if (!ReadAnimationFile(file, name, text, error)) return nullptr;
            // Passing the paths on lets the controller load clip files, so a controller load can
            // call AssetKinds::Load again for clips before it has finished.
            return AnimationFiles::ParseController(name, std::move(text), &paths, error);
        }));
    return true;
}();

}  // namespace

const AnimationClip* AnimationFiles::LoadClip(const ContentPaths& paths, std::string_view path,
                                              std::string& error) {
    // The cache deals in untyped pointers. The cast holds because the loader registered for this
    // kind produces an AnimationClip, so the kind and the type must change together.
    return static_cast<const AnimationClip*>(AssetKinds::Load(AnimationClip::AssetKind, paths, path, error));
}

const AnimatorController* AnimationFiles::LoadController(const ContentPaths& paths, std::string_view path,
                                                         std::string& error) {
    // The same pairing of kind and type applies here, with the loader that returns
    // ParseController's result.
    return static_cast<const AnimatorController*>(
        AssetKinds::Load(AnimatorController::AssetKind, paths, path, error));
}

}  // namespace tw
