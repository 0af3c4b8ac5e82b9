/*
 * Turns a scene's JSON, and the prefabs it names, into a Scene in two passes. The first descends
 * through the nodes, creates nodes and components, registers ids in one scope per file instance
 * and queues where each component field gets its value; prefab overrides replace queued entries
 * before anything reads them. The second pass runs the field codecs over the queue, and they call
 * back into the builder to resolve ids, load assets and report failures. Build and Check share
 * this path: a build throws at its first fault, while a check records faults and skips the faulty
 * parts where it can.
 */
#include "platform/content/SceneBuilder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/content/AssetKinds.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonDocument.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Layers.h"

namespace tw {

namespace {

using nlohmann::json;

// Has to match the keys that BuildNode and ApplyNodeKeys handle: a key missing here is refused
// even if code reads it, and a key listed here without code to read it is silently ignored.
constexpr std::string_view kNodeKeys[] = {"id",       "name",     "active", "layer",    "tag",
                                          "position", "rotation", "scale",  "children", "components"};
// The node keys plus "prefab" and "override". A new node key belongs in both lists if instances
// are to accept it.
constexpr std::string_view kInstanceKeys[] = {"prefab", "id",       "name",       "active",
                                              "layer",  "tag",      "position",   "rotation",
                                              "scale",  "children", "components", "override"};
// Leaves out "id", "children" and "components": an override changes values of a prefab's node, not
// its identity or its structure.
constexpr std::string_view kNodeOverrideKeys[] = {"name",     "active",   "layer", "tag",
                                                  "position", "rotation", "scale"};

template <size_t N>
bool OneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

struct File {
    std::string path;  // content path, as messages show it
    JsonDocument doc;
};

// The first error of a build; thrown to unwind the recursive descent.
struct Failure {
    // Points at an entry of files_, which lives as long as the builder, so the handler in Run can
    // still look up the position after the stack has unwound.
    const File* file = nullptr;  // null: a file that could not be read or parsed (`fileName`, `position`)
    std::string fileName;
    std::optional<TextPosition> position;
    std::string pointer;
    bool atKey = false;
    std::string message;
    ContentProblem::Kind kind = ContentProblem::Kind::File;
};
// Not derived from Failure or std::exception, so neither of those handlers in Run can mistake a
// cancelled build for a failed one.
struct Cancelled {};

// is_transparent, together with equal_to<>, lets find take a string_view without building a
// std::string first. The standard gives a string and a view of the same text equal hashes, so both
// land in the same bucket.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// The ids of one file's worth of nodes: the scene, or one prefab instance. An instance's inner ids are
// reached from outside as "<instance id>/<inner id>".
struct Scope {
    // Nodes and components share this one map, so a component cannot take an id that a node of the
    // same scope already has.
    StringMap<Object*> ids;
    StringMap<Scope*> instances;
};

// Where one field value of a component comes from; overrides replace earlier sources of the same field.
struct FieldSource {
    // The pointers and the key view refer to parsed documents, type data, bases_ and scopes_ and
    // own nothing. Those have to stay in place until ReadFields has run.
    const FieldInfo* field;
    const json* value;
    const File* file;
    const std::string* base;  // pointer of the object holding the value
    std::string_view key;
    const Scope* scope;  // ids in the value resolve here: the scope of the file it is written in
};

// A component that already exists in the scene but whose fields are still unread. Each field has
// at most one entry in the list, which AddSource sees to.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    std::vector<FieldSource> fields;
};

// "scenes/level1.json" gives "level1". Used for the scene's name and as the default name of a
// prefab's root node.
std::string Stem(std::string_view path) {
    return std::filesystem::path(path).stem().string();
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Walks from the node up to its root and prepends each name, so a node "Lamp" under "Room" under
// "House" gives "House/Room/Lamp".
std::string PathOf(const Node& node) {
    std::string path = node.Name;
    for (const Node* n = node.Parent(); n; n = n->Parent())
        path = n->Name + "/" + path;
    return path;
}

// What a problem is about, for a check's report: the node (or, for a prefab instance that cannot be
// built, its parent and its id), the component type and the field or node key.
struct Where {
    // The views are borrowed from the caller and need to live only until Report returns, as it
    // copies them into the problem. The node pointer is kept longer, until WriteNodePaths turns it
    // into a path.
    const Node* node = nullptr;
    std::string_view label = {};
    std::string_view component = {};
    std::string_view field = {};
};

// Serves one Run: files, scopes, counters and queues pile up in the members and nothing resets
// them. As the ReadContext it depends on scope_, failMessage_, resolved_ and assetFailed_ being
// set for the value at hand before a codec is called.
class Builder final : public ReadContext {
public:
    Builder(const ContentPaths& paths, const std::atomic<bool>* cancel, SceneCheck* check = nullptr,
            const SceneBuilder::TextCheck* checkText = nullptr)
        : paths_(paths), cancel_(cancel), check_(check), checkText_(checkText) {}

    SceneBuild Run(std::string_view scenePath, int buildIndex) {
        SceneBuild out;
        try {
            // With no referring file, a scene that cannot be read throws a Failure without file or
            // position, which ends in the plain "name: message" form below.
            const File& file = LoadFile(scenePath, nullptr, {});
            const json& root = file.doc.Root();
            // Also guards root["nodes"] below: operator[] on a const json object requires the key
            // to exist.
            if (!root.is_object() || !root.contains("nodes"))
                Reject(file, "", "a scene file holds {\"nodes\": [...]}");
            for (const auto& [key, value] : root.items())
                if (key != "nodes")
                    Report(ContentProblem::Kind::File, file, PointerChild("", key),
                           "unknown key " + Quoted(key), {}, true);
            // Created only after the root has passed its test, so a check of a file with a bad
            // root ends with no scene at all.
            scene_ = std::make_unique<Scene>(Stem(scenePath), buildIndex);
            scene_->SourcePath = std::string(scenePath);
            Scope& scope = NewScope();
            scope_ = &scope;
            BuildNodes(root["nodes"], file, "/nodes", scope, nullptr, 0);
            // Has to follow the whole node walk: by now each id is registered and overrides have
            // replaced the prefab values they cover.
            ReadFields();
            // Has to come before the scene is moved out or destroyed, since it follows node
            // pointers into it.
            if (check_) WriteNodePaths();
            out.scene = std::move(scene_);
        } catch (const Failure& f) {
            if (check_) {
                Record(f);
                WriteNodePaths();
                // A check hands over the partly built scene even when a Failure ended it early,
                // for example at a size limit.
                check_->scene = std::move(scene_);
                return out;
            }
            if (f.file)
                out.error = ContentErrorLine(f.fileName, f.file->doc.Locate(f.pointer, f.atKey), f.pointer,
                                             f.message);
            else if (f.position)
                out.error = ContentErrorLine(f.fileName, *f.position, f.pointer, f.message);
            else
                out.error = f.fileName + ": " + f.message;  // a file that could not be read has no position
            // A fault in the scene's own file needs no second mention of it. A fault in a prefab
            // adds which scene is lost, as in "; scene scenes/level1.json is not loaded".
            out.error += f.fileName == scenePath ? "; the scene is not loaded"
                                                 : "; scene " + std::string(scenePath) + " is not loaded";
        } catch (const Cancelled&) {
            out.cancelled = true;
        } catch (const std::exception& e) {  // out of memory, say: still one line, still no crash
            out.error = std::string(scenePath) + ": cannot load: " + e.what();
            if (check_) {
                Record(Failure{nullptr,
                               std::string(scenePath),
                               std::nullopt,
                               {},
                               false,
                               "cannot load: " + std::string(e.what())});
                WriteNodePaths();
            }
        }
        // The scene of a check travels in the SceneCheck, so the SceneBuild returned here is left
        // without one.
        if (check_ && out.scene) check_->scene = std::move(out.scene);
        // After a failed or cancelled build this destroys the partial scene; after a success the
        // pointer has already been moved from and nothing happens.
        scene_.reset();
        return out;
    }

    // -- ReadContext, for the field being read
    Object* Resolve(std::string_view id) override {
        // Set whether or not the id is found. If the codec then fails, ReadFields uses the flag to
        // file the problem under references instead of plain values.
        resolved_ = true;
        return Find(*scope_, id);
    }
    void Bind(RefBase& ref, const Object* target) override { scene_->DeferBind(&ref, target); }
    void Fail(std::string message) override {
        // The first message wins, so a general complaint from an outer codec does not cover the
        // specific one from the element inside it.
        if (failMessage_.empty()) failMessage_ = std::move(message);
    }
    // Null means failure, and the reason has already gone through Fail; assetFailed_ lets
    // ReadFields classify the problem as one of assets.
    const void* Asset(std::string_view kind, std::string_view path) override {
        std::string why;
        const void* asset = AssetKinds::Load(kind, paths_, path, why);
        if (!asset) {
            assetFailed_ = true;
            Fail(std::move(why));
        }
        return asset;
    }

private:
    // Throws in a check as well as in a build, so it suits faults that leave nothing to go on
    // with; Report is the choice for the rest.
    [[noreturn]] static void Reject(const File& file, std::string pointer, std::string message,
                                    bool atKey = false) {
        throw Failure{&file, file.path, std::nullopt, std::move(pointer), atKey, std::move(message)};
    }

    // Like Reject, but marked as a limit. It stops a check too, since carrying on past a limit
    // would defeat it.
    [[noreturn]] static void Limit(const File& file, std::string pointer, std::string message) {
        throw Failure{&file,
                      file.path,
                      std::nullopt,
                      std::move(pointer),
                      false,
                      std::move(message),
                      ContentProblem::Kind::Limit};
    }

    // A fault the build can go past. A build stops at it (it is the one error); a check records it and
    // the caller skips the faulty part.
    void Report(ContentProblem::Kind kind, const File& file, const std::string& pointer, std::string message,
                const Where& where = {}, bool atKey = false) {
        // In a build nothing after this line runs. Code behind a call to Report is therefore
        // reached only in a check, which is where the null, false and -1 results of the callers
        // come from.
        if (!check_) Reject(file, pointer, std::move(message), atKey);
        // Node paths are written at the end, once names (set by later keys and instance ids) are final.
        problemNodes_.resize(check_->problems.size());
        // Record adds problems without a node, so the resize above first fills those places with
        // null. With two recorded problems and no nodes yet, this node lands at index 2, the index
        // its problem gets below.
        problemNodes_.push_back(where.node);
        check_->problems.push_back({kind, file.path, file.doc.Locate(pointer, atKey), pointer,
                                    std::string(where.label), std::string(where.component),
                                    std::string(where.field), std::move(message)});
    }

    // Run it once per check: a second run would put the path in front of labels that already have
    // it.
    void WriteNodePaths() {
        // The list may be shorter than the problems when the last ones came from Record; those
        // have no node to name.
        for (size_t i = 0; i < problemNodes_.size(); ++i)
            if (const Node* node = problemNodes_[i]) {
                std::string& label = check_->problems[i].node;
                // For an instance that was not built, the node is its parent and the label its id:
                // parent "Room" and label "lamp1" give "Room/lamp1". Without a label the path
                // stands alone.
                label = PathOf(*node) + (label.empty() ? "" : "/" + label);
            }
    }

    void Record(const Failure& f) {
        // Lines and columns count from 1, so the zeros kept for a file that could not be read
        // cannot pass for a real position.
        ContentProblem p{f.kind, f.fileName, {0, 0, 0}, f.pointer, {}, {}, {}, f.message};
        if (f.file)
            p.position = f.file->doc.Locate(f.pointer, f.atKey);
        else if (f.position)
            p.position = *f.position;
        check_->problems.push_back(std::move(p));
    }

    // Each scope has its own allocation, so references and pointers to it stay valid while the
    // vector grows.
    Scope& NewScope() { return *scopes_.emplace_back(std::make_unique<Scope>()); }

    const File& LoadFile(std::string_view path, const File* from, const std::string& pointer) {
        // A prefab used many times is read and parsed once, and its instances share the one
        // document. Failures are not cached, so a bad file is tried again at its next use.
        if (auto it = files_.find(path); it != files_.end()) return *it->second;
        std::string text, why;
        if (!paths_.Read(path, text, why)) {
            // An unreadable file is blamed on the value that names it, as that is the place with a
            // position. A parse error below is blamed on the file itself, at the position the
            // parser gave.
            if (from) Reject(*from, pointer, why);
            throw Failure{nullptr, std::string(path), std::nullopt, {}, false, why};
        }
        JsonDocument::Error error;
        auto doc = JsonDocument::Parse(std::move(text), error);
        if (!doc)
            throw Failure{nullptr, std::string(path), error.position, error.pointer, false, error.message};
        // Held by unique_ptr so that its address survives a rehash of files_; field sources and
        // failures keep pointers to it.
        auto file = std::make_unique<File>(File{std::string(path), std::move(*doc)});
        // Reached only after a successful parse and skipped for cached files, so each parsed file
        // is listed once, the scene first.
        if (check_) check_->files.emplace_back(path);
        return *files_.emplace(std::string(path), std::move(file)).first->second;
    }

    // Reads a value through its field codec, reporting `what` and the codec's message on bad data.
    template <class T>
    bool ReadValue(const json& value, T& out, const File& file, const std::string& pointer,
                   std::string_view what, const Where& where) {
        // Clears what an earlier read may have left, which would otherwise be reported as the
        // reason for this one.
        failMessage_.clear();
        if (FieldCodec<T>::Read(value, out, *this)) return true;
        Report(ContentProblem::Kind::Value, file, pointer,
               std::string(what) + ": " + (failMessage_.empty() ? "invalid value" : failMessage_), where);
        return false;
    }

    // Each component within `limits`, else a reported problem.
    bool WithinLimits(const glm::vec3& v, const FieldLimits& limits, const File& file,
                      const std::string& pointer, std::string_view what, const Where& where) {
        // One component out of range refuses the whole vector, and the caller then leaves the
        // node's previous value in place.
        if (limits.Allows(v.x) && limits.Allows(v.y) && limits.Allows(v.z)) return true;
        Report(ContentProblem::Kind::Value, file, pointer, std::string(what) + ": " + limits.Describe(),
               where);
        return false;
    }

    // Nodes and components share one count, and exactly MaxObjects of them are allowed. A prefab
    // instance counts once for its entry and again for the prefab's root node, so an instance of a
    // one-node prefab without components costs 2.
    void CountObject(const File& file, const std::string& pointer) {
        if (++objects_ > SceneBuilder::MaxObjects)
            Limit(file, pointer,
                  "more than " + std::to_string(SceneBuilder::MaxObjects) + " nodes and components");
        // The flag is looked at when the count is 256, 512, 768 and so on, which keeps the cost of
        // polling low. Relaxed order is enough because no other data is read on the strength of
        // the flag.
        if ((objects_ & 255) == 0 && cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
    }

    // Follows an id path one instance at a time: "turret1/aim" is not an id itself, so the scope
    // of instance "turret1" is searched for "aim". RegisterId refuses ids with a slash, so the
    // direct lookup cannot clash with a path. Null when any step is missing.
    static Object* Find(const Scope& scope, std::string_view path) {
        if (auto it = scope.ids.find(path); it != scope.ids.end()) return it->second;
        const size_t slash = path.find('/');
        if (slash == std::string_view::npos) return nullptr;
        auto inner = scope.instances.find(path.substr(0, slash));
        return inner == scope.instances.end() ? nullptr : Find(*inner->second, path.substr(slash + 1));
    }

    // The id registered, or null when it is refused (in a check).
    const std::string* RegisterId(Scope& scope, const json& value, const File& file,
                                  const std::string& pointer, Object* object, const Where& where) {
        using Kind = ContentProblem::Kind;
        // Report returns nothing, so the comma expression supplies the null result; the same form
        // recurs wherever a faulty value ends a function that returns a pointer or a number.
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            return Report(Kind::Id, file, pointer, "an id is a non-empty string", where), nullptr;
        const auto& id = value.get_ref<const std::string&>();
        if (id.find('/') != std::string::npos)
            return Report(Kind::Id, file, pointer,
                          "id " + Quoted(id) + " contains '/', which separates instance ids from inner ids",
                          where),
                   nullptr;
        // emplace does not replace, so after a duplicate in a check the id still belongs to the
        // object that had it first.
        if (!scope.ids.emplace(id, object).second)
            return Report(Kind::Id, file, pointer, "duplicate id " + Quoted(id), where), nullptr;
        // Points into the parsed document, not at the map's copy, and stays valid as long as the
        // file is in files_.
        return &id;
    }

    // Creates the nodes in list order, as roots of the scene when parent is null. The depth is
    // that of the nodes in this list, not of their parent.
    void BuildNodes(const json& list, const File& file, const std::string& pointer, Scope& scope,
                    Node* parent, int depth) {
        if (!list.is_array())
            return Report(ContentProblem::Kind::NodeKey, file, pointer, "expected an array of nodes",
                          Where{parent, {}, {}, "children"});
        for (size_t i = 0; i < list.size(); ++i)
            BuildNode(list[i], file, PointerChild(pointer, i), scope, parent, depth);
    }

    // Returns null when the entry is refused, which happens only in a check. The steps build on
    // each other: the node has to exist before its id, keys, components and children can refer to
    // it.
    Node* BuildNode(const json& j, const File& file, const std::string& pointer, Scope& scope, Node* parent,
                    int depth, std::string_view defaultName = {}) {
        if (!j.is_object())
            return Report(ContentProblem::Kind::NodeKey, file, pointer, "expected a node object", {parent}),
                   nullptr;
        // Top-level nodes have depth 0. A prefab's root takes the depth of its instance, so
        // nesting inside prefabs counts towards the same limit.
        if (depth > SceneBuilder::MaxNodeDepth)
            Limit(file, pointer,
                  "nodes nested deeper than " + std::to_string(SceneBuilder::MaxNodeDepth) + " levels");
        CountObject(file, pointer);
        // Has to come before the test for unknown keys, because an instance accepts keys such as
        // "override" that a plain node does not.
        if (j.contains("prefab")) return Instantiate(j, file, pointer, scope, parent, depth);
        // A check names the node with the fault, so it looks once the node exists.
        if (!check_) RejectUnknownNodeKeys(j, file, pointer, nullptr);

        // The name defaults to the id: what an author reads in the file is what a search by name finds.
        std::string name = "Node";
        // Only a prefab's root comes with a default name, its file's stem, which takes precedence
        // over its id. A "name" key replaces either one in ApplyNodeKeys.
        if (!defaultName.empty())
            name = defaultName;
        else if (auto id = j.find("id"); id != j.end() && id->is_string())
            name = id->get<std::string>();
        Node* node = parent ? parent->CreateChild(std::move(name)) : scene_->CreateRoot(std::move(name));
        // In a check a refused id leaves the node in the scene, only without an id, so that faults
        // further down are still found.
        if (auto id = j.find("id"); id != j.end())
            RegisterId(scope, *id, file, PointerChild(pointer, "id"), node, {node, {}, {}, "id"});
        ApplyNodeKeys(*node, j, file, pointer, scope);
        if (check_) RejectUnknownNodeKeys(j, file, pointer, node);
        if (auto list = j.find("components"); list != j.end())
            BuildComponents(*node, *list, file, PointerChild(pointer, "components"), scope);
        if (auto list = j.find("children"); list != j.end())
            BuildNodes(*list, file, PointerChild(pointer, "children"), scope, node, depth + 1);
        return node;
    }

    // A build ends at the first unknown key; a check reports each of them. Positions point at the
    // key rather than its value, since the key is what is wrong.
    void RejectUnknownNodeKeys(const json& j, const File& file, const std::string& pointer,
                               const Node* node) {
        for (const auto& [key, value] : j.items())
            if (!OneOf(key, kNodeKeys))
                Report(ContentProblem::Kind::NodeKey, file, PointerChild(pointer, key),
                       "unknown node key " + Quoted(key), {node, {}, {}, key}, true);
    }

    // name, active, layer, tag and the transform.
    void ApplyNodeKeys(Node& node, const json& j, const File& file, const std::string& pointer,
                       Scope& scope) {
        // Codecs resolve ids through scope_. It is set on each call because building a prefab in
        // between leaves it on the prefab's inner scope.
        scope_ = &scope;
        // Called for plain nodes, instances and overrides alike, so keys without a branch here are
        // passed over; the callers test for unknown ones. nlohmann::json iterates keys in sorted
        // order, not file order, which decides which of several faults a build reports.
        for (const auto& [key, value] : j.items()) {
            const std::string at = PointerChild(pointer, key);
            const Where where{&node, {}, {}, key};
            if (key == "name") {
                ReadValue(value, node.Name, file, at, "name", where);
            } else if (key == "active") {
                bool active = true;
                if (ReadValue(value, active, file, at, "active", where)) node.SetActive(active);
            } else if (key == "layer") {
                if (const int layer = ReadLayer(value, file, at, where); layer >= 0) node.SetLayer(layer);
            } else if (key == "tag") {
                ReadValue(value, node.Tag, file, at, "tag", where);
            } else if (key == "position") {
                // Read into a local so that a refused value leaves the node as it was; on an
                // instance that is the position the prefab gave it.
                glm::vec3 p(0.0f);
                if (ReadValue(value, p, file, at, "position", where) &&
                    WithinLimits(p, SceneBuilder::PositionLimits, file, at, "position", where))
                    node.SetLocalPosition(p);
            } else if (key == "rotation") {
                glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
                if (ReadValue(value, r, file, at, "rotation", where)) node.SetLocalRotation(r);
            } else if (key == "scale") {
                glm::vec3 s(1.0f);
                if (ReadValue(value, s, file, at, "scale", where) &&
                    WithinLimits(s, SceneBuilder::ScaleLimits, file, at, "scale", where))
                    node.SetLocalScale(s);
            }
        }
    }

    // The layer, or -1 when refused (in a check).
    int ReadLayer(const json& value, const File& file, const std::string& pointer, const Where& where) {
        using Kind = ContentProblem::Kind;
        if (value.is_number_integer()) {
            // The range is tested at full 64-bit width before narrowing to int: 4294967296
            // converted first would become 0 and pass as a valid layer. The parser stores numbers
            // without a minus sign as unsigned, so both forms need a test.
            const bool inRange = value.is_number_unsigned()
                                     ? value.get<uint64_t>() < Layers::Count
                                     : value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::Count;
            if (!inRange)
                return Report(Kind::Value, file, pointer,
                              "layer " + value.dump() + " is not a layer number 0..31", where),
                       -1;
            return value.get<int>();
        }
        if (value.is_string()) {
            const int layer = Layers::NameToLayer(value.get_ref<const std::string&>());
            if (layer < 0)
                Report(Kind::Value, file, pointer,
                       "unknown layer " + value.dump() + " (layers are named in physics.json)", where);
            // A negative result for an unknown name passes through as the refusal, which the
            // caller's layer >= 0 test catches.
            return layer;
        }
        // A number written with a fraction, such as 3.0, is stored as a float and ends up here,
        // not among the integers.
        Report(
            Kind::Value, file, pointer,
            "layer: expected a layer number 0..31 or a layer name, found " + std::string(value.type_name()),
            where);
        return -1;
    }

    // Used for a node's own list and for the list an instance adds. The scope is that of the file
    // the list is written in, so the ids in it belong to that file.
    void BuildComponents(Node& node, const json& list, const File& file, const std::string& pointer,
                         Scope& scope) {
        if (!list.is_array())
            return Report(ContentProblem::Kind::ComponentType, file, pointer,
                          "expected an array of components", {&node, {}, {}, "components"});
        for (size_t i = 0; i < list.size(); ++i)
            BuildComponent(node, list[i], file, PointerChild(pointer, i), scope);
    }

    // Creates and attaches the component at once but only queues its fields, as a reference among
    // them may name an object further down the file.
    void BuildComponent(Node& node, const json& j, const File& file, const std::string& pointer,
                        Scope& scope) {
        using Kind = ContentProblem::Kind;
        if (!j.is_object() || !j.contains("type"))
            return Report(Kind::ComponentType, file, pointer,
                          "expected a component {\"type\": \"...\", field: value, ...}", {&node});
        CountObject(file, pointer);
        const json& typeName = j["type"];
        const std::string typePointer = PointerChild(pointer, "type");
        if (!typeName.is_string())
            return Report(Kind::ComponentType, file, typePointer, "a component type is a string", {&node});
        const TypeInfo* type = TypeRegistry::Find(typeName.get_ref<const std::string&>());
        if (!type)
            return Report(Kind::ComponentType, file, typePointer, "unknown component type " + typeName.dump(),
                          {&node, {}, typeName.get_ref<const std::string&>()});
        // A registered type without a create function can serve as a base for IsA but cannot be
        // put on a node.
        if (!type->create)
            return Report(Kind::ComponentType, file, typePointer,
                          "component type " + typeName.dump() + " is abstract", {&node, {}, type->name});

        Component* component = node.AddComponent(TypeRegistry::Create(*type));
        // Remembers the file and pointer of each component for the user of the check, since the
        // scene itself is not given them here.
        if (check_) check_->origins[component] = {file.path, pointer};
        pending_.push_back({component, type, {}});
        PendingComponent& pending = pending_.back();
        // One stored copy of the pointer serves all fields of this component; each source adds its
        // own key to it when a position is needed.
        const std::string& base = bases_.emplace_back(pointer);
        // "type", "id" and "enabled" are dealt with on the spot and never reach the type's field
        // list, so a field with one of these names could not be set here.
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            const Where where{&node, {}, type->name, key};
            if (key == "id") {
                RegisterId(scope, value, file, PointerChild(pointer, key), component, where);
            } else if (key == "enabled") {
                ReadEnabled(*component, value, file, PointerChild(pointer, key), where);
            } else if (const FieldInfo* field = FindField(*type, key, file, pointer, where)) {
                AddSource(pending, field, value, file, base, key, scope);
            }
        }
    }

    // Takes effect at once instead of through the queue, so an override simply sets it again after
    // the prefab's own value.
    void ReadEnabled(Component& component, const json& value, const File& file, const std::string& pointer,
                     const Where& where) {
        bool enabled = true;
        if (ReadValue(value, enabled, file, pointer, "enabled", where)) component.SetEnabled(enabled);
    }

    // The field, or null when the type has none of that name (in a check).
    const FieldInfo* FindField(const TypeInfo& type, const std::string& key, const File& file,
                               const std::string& pointer, const Where& where) {
        if (const FieldInfo* field = type.FindField(key)) return field;
        std::string known;
        // Lists the fields the type does have, so that a misspelt key can be corrected from the
        // message alone. The list is left out when the type has none.
        for (const auto& f : type.fields)
            known += (known.empty() ? "" : ", ") + f.name;
        Report(ContentProblem::Kind::Field, file, PointerChild(pointer, key),
               type.name + " has no field " + Quoted(key) + (known.empty() ? "" : " (fields: " + known + ")"),
               where, true);
        return nullptr;
    }

    // If a prefab sets radius to 1 and an override sets it to 2, only the 2 is ever read, so a bad
    // value in the prefab goes unnoticed where it is overridden. The entry keeps its place, which
    // leaves the order of reading unchanged.
    static void AddSource(PendingComponent& pending, const FieldInfo* field, const json& value,
                          const File& file, const std::string& base, std::string_view key,
                          const Scope& scope) {
        FieldSource source{field, &value, &file, &base, key, &scope};
        for (auto& existing : pending.fields)
            if (existing.field == field) {
                existing = source;
                return;
            }
        pending.fields.push_back(source);
    }

    // Builds the prefab's root in place of the instance entry, then lays the instance's own keys,
    // overrides, components and children over it in that order. What the prefab file says resolves
    // in the inner scope, what the instance says in the outer one.
    Node* Instantiate(const json& j, const File& file, const std::string& pointer, Scope& outer, Node* parent,
                      int depth) {
        using Kind = ContentProblem::Kind;
        // Until the root is built there is no node to report on, so problems name the parent and
        // this label instead.
        const std::string_view label = j.contains("id") && j["id"].is_string()
                                           ? std::string_view(j["id"].get_ref<const std::string&>())
                                           : std::string_view("prefab instance");
        for (const auto& [key, value] : j.items())
            if (!OneOf(key, kInstanceKeys))
                Report(Kind::NodeKey, file, PointerChild(pointer, key),
                       "unknown key " + Quoted(key) + " on a prefab instance", {parent, label, {}, key},
                       true);
        const std::string prefabPointer = PointerChild(pointer, "prefab");
        const json& prefabValue = j["prefab"];
        const Where where{parent, label, {}, "prefab"};
        if (!prefabValue.is_string())
            return Report(Kind::Prefab, file, prefabPointer, "expected the content path of a prefab", where),
                   nullptr;
        const std::string& prefabPath = prefabValue.get_ref<const std::string&>();
        // prefabStack_ holds the prefabs being built right now, outermost first. With a, b and c
        // on it, a request for b gives "b -> c -> b". Using a prefab twice side by side is no
        // cycle, as its path is popped in between.
        if (std::find(prefabStack_.begin(), prefabStack_.end(), prefabPath) != prefabStack_.end()) {
            std::string cycle;
            for (auto it = std::find(prefabStack_.begin(), prefabStack_.end(), prefabPath);
                 it != prefabStack_.end(); ++it)
                cycle += *it + " -> ";
            return Report(Kind::Prefab, file, prefabPointer, "prefab cycle: " + cycle + prefabPath, where),
                   nullptr;
        }
        // The prefab about to be built is not on the stack yet, so equality already means one
        // level too many.
        if (static_cast<int>(prefabStack_.size()) >= SceneBuilder::MaxPrefabDepth)
            return Report(Kind::Prefab, file, prefabPointer,
                          "prefabs nested deeper than " + std::to_string(SceneBuilder::MaxPrefabDepth) +
                              " levels",
                          where),
                   nullptr;

        const File* loaded = nullptr;
        // Covers the loading only. A Failure thrown while the prefab's nodes are built, such as a
        // limit, goes straight to Run.
        try {
            loaded = &LoadFile(prefabPath, &file, prefabPointer);
        } catch (const Failure& f) {
            if (!check_) throw;
            // The instance cannot be built; its file's own fault (a parse error) is reported once.
            if (f.file) {
                // Here the failure points at the referring file, so each instance that names an
                // unreadable prefab gets its own report. A parse error is the same for each
                // instance and is recorded on first sight only.
                Report(Kind::Prefab, file, prefabPointer, f.message, where);
            } else if (std::find(failedFiles_.begin(), failedFiles_.end(), prefabPath) ==
                       failedFiles_.end()) {
                failedFiles_.push_back(prefabPath);
                Record(f);
            }
            return nullptr;
        }
        const File& prefab = *loaded;
        const json& root = prefab.doc.Root();
        // One root is required because the instance stands for a single node: its name, transform
        // and children need one target.
        if (!root.is_object() || !root.contains("nodes") || !root["nodes"].is_array() ||
            root["nodes"].size() != 1)
            return Report(Kind::Prefab, prefab, "", "a prefab file holds {\"nodes\": [one root node]}",
                          where),
                   nullptr;
        for (const auto& [key, value] : root.items())
            if (key != "nodes")
                Report(Kind::Prefab, prefab, PointerChild("", key), "unknown key " + Quoted(key), where,
                       true);

        Scope& inner = NewScope();
        prefabStack_.push_back(prefabPath);
        // The root becomes a direct child of the instance's parent, with no wrapper node between.
        // It may itself be an instance of another prefab, in which case this recurses with the
        // path still on the stack.
        Node* node = BuildNode(root["nodes"][0], prefab, "/nodes/0", inner, parent, depth, Stem(prefabPath));
        prefabStack_.pop_back();
        // The root was refused and reported in a check, so there is nothing for the instance's
        // keys to apply to.
        if (!node) return nullptr;
        // Instances of one prefab are told apart by their ids unless named.
        if (auto id = j.find("id"); id != j.end() && id->is_string() && !j.contains("name"))
            node->Name = id->get<std::string>();

        // The id names the root node in the outer scope and also opens the inner scope to paths
        // such as "lamp1/bulb". An instance without an id can still be built, but nothing outside
        // can refer to its inner ids.
        if (auto id = j.find("id"); id != j.end())
            if (const std::string* instanceId =
                    RegisterId(outer, *id, file, PointerChild(pointer, "id"), node, {node, {}, {}, "id"}))
                outer.instances.emplace(*instanceId, &inner);
        // Runs after the prefab root has applied its own keys, so the instance's values win. An
        // explicit "name" also replaces the name taken from the prefab.
        ApplyNodeKeys(*node, j, file, pointer, outer);
        // Overrides before the instance's own additions, so that type names match the prefab's content only.
        if (auto overrides = j.find("override"); overrides != j.end())
            ApplyOverrides(*node, inner, prefabPath, *overrides, file, PointerChild(pointer, "override"),
                           outer);
        if (auto list = j.find("components"); list != j.end())
            BuildComponents(*node, *list, file, PointerChild(pointer, "components"), outer);
        if (auto list = j.find("children"); list != j.end())
            BuildNodes(*list, file, PointerChild(pointer, "children"), outer, node, depth + 1);
        return node;
    }

    // Each key picks one target inside the prefab. Node targets change at once; component fields
    // only swap their queued source. A fault in one entry does not keep a check from going on to
    // the next.
    void ApplyOverrides(Node& instanceRoot, const Scope& inner, const std::string& prefabPath,
                        const json& overrides, const File& file, const std::string& pointer, Scope& outer) {
        using Kind = ContentProblem::Kind;
        if (!overrides.is_object())
            return Report(Kind::Override, file, pointer,
                          "expected {\"<inner id or component type>\": {field: value, ...}, ...}",
                          {&instanceRoot, {}, {}, "override"});
        for (const auto& [key, values] : overrides.items()) {
            const std::string at = PointerChild(pointer, key);
            if (!values.is_object()) {
                Report(Kind::Override, file, at, "expected {field: value, ...}",
                       {&instanceRoot, {}, {}, key});
                continue;
            }
            Object* target = OverrideTarget(instanceRoot, inner, prefabPath, key, file, at);
            if (!target) continue;
            // RegisterId and the type search produce only nodes and components, so whatever is not
            // a node can be cast to Component without a test.
            if (auto* node = dynamic_cast<Node*>(target)) {
                for (const auto& [field, value] : values.items())
                    if (!OneOf(field, kNodeOverrideKeys))
                        Report(Kind::NodeKey, file, PointerChild(at, field),
                               "a node override sets name, active, layer, tag, position, rotation or scale, "
                               "not " +
                                   Quoted(field) + ComponentHint(*node, key, field),
                               {node, {}, {}, field}, true);
                // Has already reported unknown fields above; the known ones in the same entry
                // still apply in a check.
                ApplyNodeKeys(*node, values, file, at, outer);
                continue;
            }
            auto* component = static_cast<Component*>(target);
            PendingComponent& pending = PendingOf(*component);
            const std::string& base = bases_.emplace_back(at);
            // The new sources carry the outer scope: an id written in an override means an object
            // of the overriding file, while fields left alone still resolve inside the prefab.
            for (const auto& [field, value] : values.items()) {
                const Where where{component->GetNode(), {}, pending.type->name, field};
                if (field == "enabled")
                    ReadEnabled(*component, value, file, PointerChild(at, field), where);
                else if (const FieldInfo* info = FindField(*pending.type, field, file, at, where))
                    AddSource(pending, info, value, file, base, field, outer);
            }
        }
    }

    // What the author of a node override that names a field probably meant.
    static std::string ComponentHint(const Node& node, const std::string& key, const std::string& field) {
        // If "aim" is a node with a Launcher and the override sets one of the Launcher's fields on
        // it, the hint suggests the key "aim/Launcher". Empty when none of its components has such
        // a field.
        for (size_t i = 0; i < node.ComponentCount(); ++i)
            if (const TypeInfo* type = node.ComponentAt(i)->Type(); type && type->FindField(field))
                return "; for the field of its " + type->name + " write \"" + key + "/" + type->name + "\"";
        return {};
    }

    // An inner id ("aim", "nested/aim"), a component type that occurs once in the prefab ("Launcher"),
    // or a node id and a type ("aim/Launcher").
    Object* OverrideTarget(Node& instanceRoot, const Scope& inner, const std::string& prefabPath,
                           const std::string& key, const File& file, const std::string& pointer) {
        using Kind = ContentProblem::Kind;
        const Where where{&instanceRoot, {}, {}, key};
        // Ids go first, so an inner id that happens to equal a type name hides the type.
        if (Object* found = Find(inner, key)) return found;
        // IsA lets a base type's name select a component of a derived type. With subtree the
        // search covers the nodes below as well, including the contents of nested prefabs.
        auto ofType = [](const Node& root, const TypeInfo& type, bool subtree) {
            std::vector<Component*> all, matches;
            if (subtree)
                root.GetComponentsInChildren(all, true);
            else
                root.GetComponents(all);
            for (Component* c : all)
                if (c->Type() && c->Type()->IsA(type)) matches.push_back(c);
            return matches;
        };
        if (const TypeInfo* type = TypeRegistry::Find(key)) {
            auto matches = ofType(instanceRoot, *type, true);
            // A bare type name has to be unambiguous, because picking one of several would depend
            // on the order of nodes in the prefab.
            if (matches.size() == 1) return matches.front();
            if (matches.empty())
                return Report(Kind::Override, file, pointer,
                              "prefab " + prefabPath + " has no " + key + " component", where, true),
                       nullptr;
            return Report(Kind::Override, file, pointer,
                          "prefab " + prefabPath + " has " + std::to_string(matches.size()) + " " + key +
                              " components: give the one to override an id in the prefab and use that",
                          where, true),
                   nullptr;
        }
        // Splits at the last slash, so "nested/aim/Launcher" looks up the node "nested/aim" and
        // then the type Launcher on it.
        if (const size_t slash = key.rfind('/'); slash != std::string::npos) {
            auto* node = dynamic_cast<Node*>(Find(inner, std::string_view(key).substr(0, slash)));
            const TypeInfo* type = TypeRegistry::Find(std::string_view(key).substr(slash + 1));
            if (node && type) {
                auto matches = ofType(*node, *type, false);
                // Only components directly on that node are candidates; if several fit, the first
                // one listed is taken.
                if (!matches.empty()) return matches.front();
            }
        }
        Report(Kind::Override, file, pointer,
               "no inner id or component type " + Quoted(key) + " in prefab " + prefabPath, where, true);
        return nullptr;
    }

    // Indexes only the entries added since the last call, so a scene without component overrides
    // never pays for the map and no entry is indexed twice. The component must have come from
    // BuildComponent, as at() throws for any other.
    PendingComponent& PendingOf(const Component& component) {
        for (; indexed_ < pending_.size(); ++indexed_)
            pendingIndex_.emplace(pending_[indexed_].component, indexed_);
        return pending_[pendingIndex_.at(&component)];
    }

    // Second pass: every object exists now, so references may point forwards.
    void ReadFields() {
        size_t done = 0;
        for (PendingComponent& pending : pending_) {
            if ((++done & 255) == 0 && cancel_ && cancel_->load(std::memory_order_relaxed)) throw Cancelled{};
            for (const FieldSource& source : pending.fields) {
                // Fields of one component can come from different files after an override, so the
                // scope changes with each source and not with each component.
                scope_ = source.scope;
                failMessage_.clear();
                // Both flags describe a single field; left over from the one before, they would
                // give this field's failure the wrong kind.
                resolved_ = assetFailed_ = false;
                const bool read = source.field->read(*pending.component, *source.value, *this);
                // A build is done with a field that was read. A check goes on, because its texts
                // may still need testing and that takes the pointer built below.
                if (read && !check_) continue;
                const std::string at = PointerChild(*source.base, source.key);
                const Where where{pending.component->GetNode(), {}, pending.type->name, source.field->name};
                if (!read) {
                    using Kind = ContentProblem::Kind;
                    // The most specific cause wins: a field that both looked up an id and named an
                    // asset that failed counts as an asset problem. With neither, the value itself
                    // is at fault.
                    const Kind kind = assetFailed_ ? Kind::Asset : resolved_ ? Kind::Reference : Kind::Value;
                    Report(kind, *source.file, at,
                           pending.type->name + "." + source.field->name + ": " +
                               (failMessage_.empty() ? "invalid value" : failMessage_),
                           where);
                } else if (checkText_ && *checkText_) {
                    CheckTexts(*source.value, *source.file, at, where);
                }
            }
        }
    }

    // Hands every text in a field's value to the check's own test.
    void CheckTexts(const json& value, const File& file, const std::string& pointer, const Where& where) {
        // Descends through arrays and objects and lengthens the pointer as it goes, so a bad text
        // in a list is reported at its own element. Object keys are not tested, and numbers,
        // booleans and null are passed over.
        if (value.is_string()) {
            // An empty message means the text passed.
            if (std::string message = (*checkText_)(value.get_ref<const std::string&>()); !message.empty())
                Report(ContentProblem::Kind::Text, file, pointer, std::move(message), where);
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i)
                CheckTexts(value[i], file, PointerChild(pointer, i), where);
        } else if (value.is_object()) {
            for (const auto& [key, item] : value.items())
                CheckTexts(item, file, PointerChild(pointer, key), where);
        }
    }

    const ContentPaths& paths_;
    // May be null, in which case the build cannot be cancelled; both places that poll it test for
    // that first.
    const std::atomic<bool>* cancel_;
    SceneCheck* check_;                         // null in a build
    const SceneBuilder::TextCheck* checkText_;  // may be null
    std::vector<std::string> failedFiles_;
    std::vector<const Node*> problemNodes_;  // per problem of the check: the node it is about, or null //
                                             // prefab files already reported unreadable
    bool resolved_ = false;                  // the field being read looked an id up
    bool assetFailed_ = false;               // the field being read named an asset that failed
    // Owns the nodes and components that the scopes and the queue point to, so it has to outlive
    // their use in both passes.
    std::unique_ptr<Scene> scene_;
    StringMap<std::unique_ptr<File>> files_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<std::string> prefabStack_;
    // Only ever appended to, so the indices stored in pendingIndex_ stay right. Its order is the
    // order in which components were created and later have their fields read.
    std::deque<PendingComponent> pending_;
    std::deque<std::string> bases_;  // stable addresses for FieldSource::base
    std::unordered_map<const Component*, size_t> pendingIndex_;
    // The number of leading entries of pending_ that pendingIndex_ already covers.
    size_t indexed_ = 0;
    size_t objects_ = 0;
    const Scope* scope_ = nullptr;
    std::string failMessage_;
};

}  // namespace

// Without a SceneCheck the first fault ends the build, and its text comes back in the result's
// error.
SceneBuild SceneBuilder::Build(const ContentPaths& paths, std::string_view scenePath, int buildIndex,
                               const std::atomic<bool>* cancel) {
    return Builder(paths, cancel).Run(scenePath, buildIndex);
}

// Passes no cancel flag, so a check runs until it finishes or a Failure stops it. The result of
// Run is dropped because problems, files, origins and the scene have been written to the
// SceneCheck.
SceneCheck SceneBuilder::Check(const ContentPaths& paths, std::string_view scenePath, int buildIndex,
                               const TextCheck& checkText) {
    SceneCheck check;
    Builder(paths, nullptr, &check, &checkText).Run(scenePath, buildIndex);
    return check;
}

}  // namespace tw
