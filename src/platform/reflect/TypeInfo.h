#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tw {

class Component;
class Object;
class ReadContext;
class RefBase;

// One authored field of a component type: how to fill it from a scene file's JSON value.
struct FieldInfo {
    std::string name;
    std::string typeName;  // for messages: "float", "array of Ref<Node>", ...
    // Reads `value` into the field of `object`. On bad data returns false after ctx.Fail(...).
    std::function<bool(Component& object, const nlohmann::json& value, ReadContext& ctx)> read;
    // For number and bool fields (null otherwise): writes a value, so that animation clips can key the
    // field. Integers round to nearest; bools are true from 0.5 up.
    std::function<void(Component& object, float value)> writeNumber;
    // For vector fields (colours included): writes one of its `channels` components, so that a clip can
    // key "Color.a" alone.
    std::function<void(Component& object, int channel, float value)> writeChannel;
    int channels = 0;
    // For list fields (null otherwise): how many entries the component holds.
    std::function<size_t(const Component& object)> count;
    // A list with one entry per level of the build list (PerLevel()), which the validator counts.
    bool perLevel = false;
    // For a reference field (null otherwise): the reference itself, which a scene being built binds later.
    std::function<const RefBase&(const Component& object)> reference;
    // For an asset field (null otherwise): whether it holds a loaded asset.
    std::function<bool(const Component& object)> hasAsset;
    // A reference or asset the component cannot work without (Required()): the validator reports a scene
    // that leaves it unset.
    bool required = false;
    // Copies the field's value from `source` (of the same type) into `object`, for run-time copies of a
    // subtree; null for a value that cannot be copied (which then keeps its default).
    std::function<void(Component& object, const Component& source)> copy;
    // Calls `visit` on every reference the field holds (in lists and optional values too), so that a copy
    // can point its references into itself; null for fields without references.
    std::function<void(Component& object, const std::function<void(RefBase&)>& visit)> visitRefs;
};

// A method that animation events and authored wiring may call by name. An event may pass one argument
// (int, float or string); methods that take none ignore it.
struct MethodInfo {
    std::string name;
    std::function<void(Component& object, const nlohmann::json& argument)> call;
};

// A registered component type: its name in scene files, a factory, its fields and callable methods
// (those of its registered bases included).
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract bases
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Tests whether a component is of this type (or derives from it).
    std::function<bool(const Component&)> isInstance;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

}  // namespace tw
