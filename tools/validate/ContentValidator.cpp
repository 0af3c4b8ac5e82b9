/*
 * Builds scenes through the engine's own scene check and gathers what is wrong with them as a list
 * of problems. Check first clears the state of an earlier run, then loads layer names, the audio
 * bank and the build list, because the scene checks lean on them. CheckScene takes over the
 * builder's problems and then walks the built components for animation events, per-level tables
 * and required fields. Problems pass through Add, which drops repeats, and Describe later turns
 * one into a printed line. Parsed files are kept in documents_ during a run, so that problems can
 * be given a line number.
 */
#include "validate/ContentValidator.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioBank.h"
#include "platform/content/BuildList.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/LayerNames.h"
#include "platform/content/SceneBuilder.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

using tw::ContentProblem;
using Kind = tw::ContentProblem::Kind;

namespace {

constexpr std::string_view kBankFile = "audio/bank.json";
constexpr std::string_view kEventPrefix = "event:/";
// Subtracted from the scene count to get the number of levels: a build list of 10 scenes has 7.
constexpr int kFirstLevelIndex = 3;  // build.json: the core, capture and tutorial scenes come first

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Walks from the node up to its root and puts each parent's name in front, so Flipper1 under
// Machine gives "Machine/Flipper1". A root node gives just its own name.
std::string NodePath(const tw::Node& node) {
    std::string path = node.Name;
    for (const tw::Node* n = node.Parent(); n; n = n->Parent())
        path = n->Name + "/" + path;
    return path;
}

// Messages from other rooms name files by their full path; the report names them by content path.
std::string ContentRelative(std::string text, const std::filesystem::path& root) {
    // The slash belongs to the prefix, so what remains is a path without a leading slash: with the
    // root /data/content, "/data/content/audio/bank.json" becomes "audio/bank.json".
    const std::string prefix = root.string() + "/";
    // The search starts over after each erase, so a message that names several files has them all
    // shortened.
    for (size_t at; (at = text.find(prefix)) != std::string::npos;)
        text.erase(at, prefix.size());
    return text;
}

// Calls visit(component, type, field) for every registered field of every component the check built,
// inactive ones included.
template <class Visit>
void ForEachField(const tw::SceneCheck& check, Visit&& visit) {
    std::vector<tw::Component*> components;
    check.scene->GetComponentsInChildren(components, true);
    for (const tw::Component* c : components) {
        // The component's own type comes first and the registry lookup is the fallback. A
        // component with neither has no field list to walk and is passed over.
        const tw::TypeInfo* type = c->Type() ? c->Type() : tw::TypeRegistry::Of(*c);
        if (!type) continue;
        for (const tw::FieldInfo& field : type->fields)
            visit(*c, *type, field);
    }
}

// A problem of a whole file, without a place in it.
ContentProblem FileProblem(Kind kind, std::string_view file, std::string message) {
    ContentProblem p;
    p.kind = kind;
    p.file = std::string(file);
    p.position = {0, 0, 0};
    p.message = std::move(message);
    return p;
}

// Gives the hint that Describe puts after the message; an empty result means no hint is added. The
// switch has no default, so a compiler that warns about unhandled enumerators will point here when
// a Kind is added.
std::string Advice(const ContentProblem& p) {
    switch (p.kind) {
        case Kind::File:
            return "fix the file: strict JSON shaped as docs/scene-format.md describes";
        case Kind::NodeKey:
            return "a node has id, name, active, layer, tag, position, rotation, scale, components and "
                   "children";
        case Kind::Id:
            return "give every node and component of a file its own id, without '/'";
        case Kind::ComponentType:
            return "write the class name of a registered component type (trundleworks-validate --types lists "
                   "them)";
        case Kind::Field:
            return "write one of the type's fields, spelt as listed";
        case Kind::Value: {
            // The problem carries names, not type pointers, so the field is looked up again by
            // component and field name. If either is unknown, the general advice below is used.
            const tw::TypeInfo* type = tw::TypeRegistry::Find(p.component);
            const tw::FieldInfo* field = type ? type->FindField(p.field) : nullptr;
            if (field) return "the field takes a value of kind \"" + field->typeName + "\"";
            return "write a value of the kind docs/scene-format.md gives for it";
        }
        case Kind::Reference:
            return "point it at an id written in the same file (\"<instance id>/<inner id>\" inside a prefab "
                   "instance) whose node has a component of the field's type";
        case Kind::Asset:
            return "write the content path (relative to content/) of a file that exists, and fix that file";
        case Kind::Prefab:
            return "write the content path of a prefab file holding one root node, and no prefab inside "
                   "itself";
        case Kind::Override:
            return "name an inner id, a component type found once in the prefab, or \"<node id>/<Type>\"";
        case Kind::Limit:
            return "split the content into smaller scenes or prefabs";
        case Kind::Text:
        case Kind::AnimationEvent:
            return {};  // the message says what to do
        case Kind::Bank:
            return "fix the bank or the music track file (docs/audio.md)";
        case Kind::LevelTable:
            return "give it one entry per level of build.json (the scenes from index 3 on), in build order";
        case Kind::Required:
            return "the component cannot work without it (a run logs \"Assign ...\"): point it at an id of "
                   "the "
                   "same file whose node has a component of the field's type, or an asset field at its file";
    }
    return {};
}

}  // namespace

ContentValidator::ContentValidator(tw::ContentPaths paths) : paths_(std::move(paths)) {}

// Puts the line together as file, place, message, line number and advice, leaving out the parts
// that are empty. A problem with neither node, component nor field has the message straight after
// the file name.
std::string ContentValidator::Describe(const ContentProblem& p) {
    std::string line = p.file + ": ";
    std::string subject;
    if (!p.component.empty())
        subject = p.field.empty() ? p.component : p.component + "." + p.field;
    else if (!p.field.empty())
        subject = p.field;
    if (!p.node.empty())
        line += p.node + (subject.empty() ? ": " : " / " + subject + ": ");
    else if (!subject.empty())
        line += subject + ": ";
    // The loader's own messages start with what they are about, which the line has already said.
    std::string_view message = p.message;
    // Tries the longer form first, then the bare field name, and removes one of them at most. With
    // component Launch_Finger and field Target, both "Launch_Finger.Target: reference to..." and
    // "Target: reference to..." are cut to "reference to...". Without a field nothing is cut.
    for (const std::string& prefix : {subject + ": ", p.field + ": "})
        if (!p.field.empty() && message.starts_with(prefix)) {
            message.remove_prefix(prefix.size());
            break;
        }
    line += message;
    if (p.position.line > 0) line += " (line " + std::to_string(p.position.line) + ")";
    if (const std::string advice = Advice(p); !advice.empty()) line += "; " + advice;
    return line;
}

// An argument that names an existing file, seen from the working directory, is turned into a path
// below the content root. Anything else is handed back as it stands, and the scene check deals
// with it.
std::string ContentValidator::ContentPathOf(std::string_view argument) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path given(argument);
    if (!fs::is_regular_file(given, ec)) return std::string(argument);  // a content path, found or not
    // lexically_relative compares the paths as text without looking at the disk, so links and ".."
    // in the argument are resolved first. With the root /w/content, /w/content/scenes/a.json gives
    // "scenes/a.json", while /w/other/a.json gives "../other/a.json" and is turned down below.
    const fs::path relative = fs::weakly_canonical(given, ec).lexically_relative(paths_.Root());
    // The test for an empty path must come before the look at its first element, which an empty
    // path does not have.
    if (ec || relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
}

// Keeps problems_ in the order found while seen_ remembers what was added. The key is file,
// pointer and message; the node path stays out of it, since one place in a prefab file can be
// reached through differently named instances.
void ContentValidator::Add(ContentProblem problem) {
    // A fault in a prefab shows in every instance of it, in every scene; it is one fix, so one line.
    std::string key = problem.file + "\n" + problem.pointer + "\n" + problem.message;
    if (!seen_.insert(std::move(key)).second) return;
    problems_.push_back(std::move(problem));
}

std::vector<ContentProblem> ContentValidator::Check(const std::vector<std::string>& scenes) {
    // Nothing is carried over from an earlier call, so one validator can check again after files
    // have changed; clearing documents_ makes them be read anew.
    problems_.clear();
    seen_.clear();
    documents_.clear();
    // Layers and bank come before the scenes: scene files name layers, and CheckEventPath looks in
    // the event list that LoadBank fills.
    LoadLayers();
    LoadBank();
    std::string error;
    std::optional<tw::BuildList> builds = tw::BuildList::Load(paths_, error);
    // Clamped so that a list shorter than the leading scenes has 0 levels, not a negative count.
    // That leaves -1 free to mean that there is no build list, which makes CheckLevelTables do
    // nothing.
    levelCount_ = builds ? std::max(builds->Count() - kFirstLevelIndex, 0) : -1;
    // Scenes named by the caller do not need the build list. Without one they are checked with
    // build index -1.
    if (!scenes.empty()) {
        for (const std::string& scene : scenes)
            CheckScene(scene, builds ? builds->IndexOf(scene) : -1);
        return problems_;
    }
    // With no scenes named, the build list is the source of the scenes, so there is nothing to go
    // on with when it cannot be loaded.
    if (!builds) {
        Add(FileProblem(Kind::File, std::string(tw::BuildList::FileName),
                        ContentRelative(error, paths_.Root())));
        return problems_;
    }
    for (int i = 0; i < builds->Count(); ++i)
        CheckScene(builds->PathOf(i), i);
    return problems_;
}

void ContentValidator::LoadLayers() {
    // Scene files name layers, so the folder's own names are needed; a bad physics.json is a problem too.
    tw::Layers::ResetToBuiltIn();
    // The layer reader reports its complaints through the log, so the capture has to exist before
    // it is called.
    tw::LogCapture log;
    const bool layersRead = tw::LoadLayerNames(paths_.Root() / "physics.json");
    auto add = [this](std::string message) {
        message = ContentRelative(std::move(message), paths_.Root());
        if (message.starts_with("physics.json: ")) message.erase(0, 14);  // the line names the file already
        Add(FileProblem(Kind::File, "physics.json", std::move(message)));
    };
    for (const tw::LogLine& line : log.Lines())
        if (line.level != tw::LogLevel::Info) add(tw::Log::StripMarkup(line.text));
    // The game refuses to start with settings it cannot use; the same reader says why (once per file: an
    // unreadable file has had its line).
    tw::PhysicsSettings physics;
    // An empty string from ReadFile means that the settings can be used. It is also what stands in
    // when the layers could not be read, so both cases add nothing.
    if (std::string bad = layersRead ? physics.ReadFile(paths_.Root() / "physics.json") : std::string();
        !bad.empty())
        add(std::move(bad));
}

void ContentValidator::LoadBank() {
    // Reset first, because the early return below must not leave the events of an earlier bank
    // behind.
    eventPaths_.clear();
    bankUsable_ = false;
    std::string text, why;
    // When the bank cannot be read, bankUsable_ stays false and CheckEventPath accepts every path.
    // The report then holds the one problem of the bank instead of one for each event named in the
    // scenes.
    if (!paths_.Read(kBankFile, text, why)) {
        Add(FileProblem(Kind::Bank, std::string(kBankFile), ContentRelative(why, paths_.Root())));
        return;
    }
    tw::AudioBank bank;
    // Must be in place before LoadText, whose warnings and errors are picked up from the log
    // below.
    tw::LogCapture log;
    std::string why2;
    const auto folder = paths_.Resolve(kBankFile, why2)->parent_path();
    bankUsable_ = bank.LoadText(text, folder, kBankFile);
    const std::string prefix = "Audio bank " + std::string(kBankFile) + ": ";
    for (const tw::LogLine& line : log.Lines()) {
        if (line.level == tw::LogLevel::Info) continue;
        std::string message = ContentRelative(tw::Log::StripMarkup(line.text), paths_.Root());
        if (message.starts_with(prefix)) message.erase(0, prefix.size());
        // The fault itself has a line of its own.
        if (message.starts_with("event \"") && message.ends_with("\" left out")) continue;
        Add(FileProblem(Kind::Bank, std::string(kBankFile), std::move(message)));
    }
    for (const tw::EventDescription& e : bank.events)
        eventPaths_.push_back(e.path);
    // CheckEventPath uses binary_search and lower_bound, which need this same order.
    std::sort(eventPaths_.begin(), eventPaths_.end());
}

// Returns a message for an unknown event, or an empty string when there is nothing to report. Text
// that does not begin with "event:/" counts as nothing to report, so callers can pass in plain
// strings without sorting them first.
std::string ContentValidator::CheckEventPath(std::string_view text) const {
    if (!bankUsable_ || !text.starts_with(kEventPrefix)) return {};
    if (std::binary_search(eventPaths_.begin(), eventPaths_.end(), text)) return {};
    std::string message = "no audio event " + Quoted(text) + " in " + std::string(kBankFile);
    // The nearest path is most often the one meant.
    auto near = std::lower_bound(eventPaths_.begin(), eventPaths_.end(), text);
    // A path that sorts after the whole list has no next one, so the last entry is suggested. An
    // empty list stays at end() and yields the message without a suggestion.
    if (near == eventPaths_.end() && near != eventPaths_.begin()) --near;
    if (near != eventPaths_.end())
        message += "; add it to the bank or use an event it has, such as " + Quoted(*near);
    else
        message += "; add it to the bank";
    return message;
}

void ContentValidator::CheckScene(std::string_view path, int buildIndex) {
    // The builder calls back into CheckEventPath for text it meets, so a wrong event name comes
    // back among check.problems.
    tw::SceneCheck check = tw::SceneBuilder::Check(
        paths_, path, buildIndex, [this](std::string_view text) { return CheckEventPath(text); });
    // The builder's problems must be added before the checks below, because CheckRequiredFields
    // searches problems_ for faults already reported at a place.
    for (ContentProblem& p : check.problems) {
        p.message = ContentRelative(std::move(p.message), paths_.Root());
        Add(std::move(p));
    }
    // There may be no scene to walk when the content could not be built; the problems above are
    // then the whole result.
    if (check.scene) {
        CheckAnimators(check);
        CheckLevelTables(check);
        CheckRequiredFields(check);
    }
}

ContentValidator::FieldPlace ContentValidator::PlaceOf(const tw::SceneCheck& check,
                                                       const tw::Component& component,
                                                       std::string_view field) {
    // Origins tell which file a component was written in, which may be a prefab and not the scene.
    // A component without an origin is put down to the scene file with an empty pointer.
    auto origin = check.origins.find(&component);
    FieldPlace place;
    place.file = origin != check.origins.end() ? origin->second.file : check.scene->SourcePath;
    place.pointer = origin != check.origins.end() ? origin->second.pointer : std::string();
    place.position = {0, 0, 0};
    if (std::optional<tw::JsonDocument>& doc = Document(place.file)) {
        const std::string written = place.pointer + "/" + std::string(field);
        place.position = doc->Locate(written);
        if (place.position.line > 0)
            place.pointer = written;
        else
            place.position = doc->Locate(place.pointer);
    }
    return place;
}

// Reports required fields that hold nothing. A field is either a reference or an asset, and the
// two are asked in different ways.
void ContentValidator::CheckRequiredFields(const tw::SceneCheck& check) {
    ForEachField(check, [&](const tw::Component& c, const tw::TypeInfo& type, const tw::FieldInfo& field) {
        if (!field.required) return;
        bool set = false;
        if (field.reference) {
            // A built scene binds its references when it is attached.
            const tw::RefBase& ref = field.reference(c);
            // The object pointer alone is not enough: in a scene that is built but not attached, a
            // good reference can still be waiting to be bound.
            set = ref.GetObject() || check.scene->BoundOnAttach(ref);
        } else {
            set = field.hasAsset(c);
        }
        if (set) return;
        FieldPlace place = PlaceOf(check, c, field.name);
        // A reference that named nothing has its line already.
        const bool said = std::any_of(problems_.begin(), problems_.end(), [&](const ContentProblem& p) {
            return p.file == place.file && p.pointer == place.pointer;
        });
        if (said) return;
        Add({Kind::Required, std::move(place.file), place.position, std::move(place.pointer),
             NodePath(*c.GetNode()), type.name, field.name, "required, and not set"});
    });
}

void ContentValidator::CheckLevelTables(const tw::SceneCheck& check) {
    if (levelCount_ < 0) return;  // no build list: it has its own problem
    ForEachField(check, [&](const tw::Component& c, const tw::TypeInfo& type, const tw::FieldInfo& field) {
        if (!field.perLevel) return;
        const size_t entries = field.count(c);
        // The cast is sound because the negative count was turned away above. The match must be
        // exact, so a table that is too long is reported too. With 7 levels and 6 entries the
        // message begins "6 entries for the 7 levels of the build list".
        if (entries == static_cast<size_t>(levelCount_)) return;
        FieldPlace place = PlaceOf(check, c, field.name);
        Add({Kind::LevelTable, std::move(place.file), place.position, std::move(place.pointer),
             NodePath(*c.GetNode()), type.name, field.name,
             tw::Format("{0} {1} for the {2} {3} of the build list: a level without its entry ", entries,
                        entries == 1 ? "entry" : "entries", levelCount_,
                        levelCount_ == 1 ? "level" : "levels") +
                 "would have none (no star times, no dot, no colour)"});
    });
}

// Parses a file on first use and keeps the result, failures included: an unreadable file is stored
// as an empty optional and not tried again in this run. The returned reference points into a
// std::map, so later insertions leave it valid, but the clear at the start of Check ends it.
std::optional<tw::JsonDocument>& ContentValidator::Document(const std::string& file) {
    auto it = documents_.find(file);
    if (it == documents_.end()) {
        std::string text, why;
        tw::JsonDocument::Error error;
        std::optional<tw::JsonDocument> doc;
        if (paths_.Read(file, text, why)) doc = tw::JsonDocument::Parse(std::move(text), error);
        it = documents_.emplace(file, std::move(doc)).first;
    }
    return it->second;
}

// Checks the clips of each animator against the node the animator sits on. A clip event needs a
// component there that registers its method, and a string argument that looks like an audio event
// must be in the bank.
void ContentValidator::CheckAnimators(const tw::SceneCheck& check) {
    // Positions of the animators' components, found again in the files that hold them.
    auto locate = [&](const tw::SceneCheck::Origin& origin) -> tw::TextPosition {
        std::optional<tw::JsonDocument>& doc = Document(origin.file);
        return doc ? doc->Locate(origin.pointer) : tw::TextPosition{0, 0, 0};
    };

    std::vector<tw::Animator*> animators;
    check.scene->GetComponentsInChildren(animators, true);
    for (tw::Animator* animator : animators) {
        const tw::AnimatorController* controller = animator->Controller.Get();
        if (!controller) continue;
        const tw::Node& node = *animator->GetNode();
        // An animator without an origin is reported against the scene file, as in PlaceOf.
        auto origin = check.origins.find(animator);
        const tw::SceneCheck::Origin where = origin != check.origins.end()
                                                 ? origin->second
                                                 : tw::SceneCheck::Origin{check.scene->SourcePath, {}};
        // States can share a clip, so its events are checked once per animator. The set is not
        // shared between animators, because the same clip may find its methods on one node and not
        // on another.
        std::set<const tw::AnimationClip*> seen;
        for (const tw::AnimatorState& state : controller->States) {
            const tw::AnimationClip* clip = state.Clip.get();
            if (!clip || !seen.insert(clip).second) continue;
            for (const tw::ClipEvent& event : clip->Events) {
                std::string message;
                bool received = false;
                // As the animator dispatches: every component of its own node whose type has the method.
                for (size_t i = 0; i < node.ComponentCount() && !received; ++i) {
                    const tw::Component* c = node.ComponentAt(i);
                    const tw::TypeInfo* type = c->Type() ? c->Type() : tw::TypeRegistry::Of(*c);
                    received = type && type->FindMethod(event.Function);
                }
                if (!received) {
                    std::vector<std::string> owners;
                    // No receiver was found, so the whole registry is searched for types that do
                    // have the method, to make the advice concrete.
                    for (const tw::TypeInfo* type : tw::TypeRegistry::All())
                        if (type->FindMethod(event.Function)) owners.push_back(type->name);
                    // Sorted so that the message reads the same whatever order the registry lists
                    // its types in.
                    std::sort(owners.begin(), owners.end());
                    message = "clip " + Quoted(clip->SourcePath) + " calls " + Quoted(event.Function) +
                              " at " + tw::Format("{0}", event.Time) +
                              " s, and no component of this node registers a "
                              "method of that name; ";
                    if (owners.empty())
                        message += "rename the event to a registered method";
                    else {
                        message += "add a component that has it (";
                        // Names four types at most, so a method that many types share does not
                        // swamp the line. Owners A to F give "A, B, C, D".
                        for (size_t i = 0; i < owners.size() && i < 4; ++i)
                            message += (i ? ", " : "") + owners[i];
                        message += ") to the node, or rename the event";
                    }
                    // The problem is placed at the animator, since that is where the clip meets
                    // the node; the message names the clip. The fields of where are copied, not
                    // moved, because later events of this animator use them again.
                    Add({Kind::AnimationEvent, where.file, locate(where), where.pointer, NodePath(node),
                         "Animator", "Controller", std::move(message)});
                }
                // This runs whether or not a receiver was found, so one event can give two
                // problems. Arguments that are not strings cannot name an audio event.
                if (event.Argument.is_string())
                    if (std::string bad = CheckEventPath(event.Argument.get_ref<const std::string&>());
                        !bad.empty())
                        Add({Kind::Text, where.file, locate(where), where.pointer, NodePath(node), "Animator",
                             "Controller",
                             "clip " + Quoted(clip->SourcePath) + " event " + Quoted(event.Function) + ": " +
                                 bad});
            }
        }
    }
}
