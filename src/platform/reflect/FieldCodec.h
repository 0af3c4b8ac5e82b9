/*
 * Turns JSON values from a scene file into typed C++ fields, picking one codec per field type at
 * compile time; a type without a codec does not compile. Numbers are checked for their JSON kind
 * and then for range by ReadJsonNumber, while lists, optionals and rotations hand their parts to
 * the codecs of the inner types, so these nest. References and errors go through the ReadContext
 * passed down. In the codecs here Read either fills out and returns true, or calls ctx.Fail,
 * returns false and leaves out as it was.
 */
#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/reflect/JsonNumbers.h"
#include "platform/reflect/ReadContext.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"

namespace tw {

// How a field type is read from a scene file. Specialise FieldCodec<T> beside a type to make it authorable:
//   static constexpr const char* Name = "...";
//   static bool Read(const nlohmann::json& v, T& out, ReadContext& ctx);   // ctx.Fail(...) on bad data
template <class T, class Enable = void>
struct FieldCodec;

// Enumerations may also be written by name, when the enum type provides
//   friend constexpr std::span<const EnumName<E>> EnumNames(E) ... (see EnumName below).
template <class E>
struct EnumName {
    E value;
    // Compared exactly with the JSON string, so upper and lower case matter.
    const char* name;
};

namespace detail {
// Holds when EnumNamesOf(e) compiles for E, which argument-dependent lookup finds beside the enum.
// Without it the enum can be written only as an integer.
template <class E>
concept HasEnumNames = requires(E e) {
    EnumNamesOf(e);
};
inline std::string JsonTypeName(const nlohmann::json& v) {
    return v.type_name();
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* Name = "bool";
    static bool Read(const nlohmann::json& v, bool& out, ReadContext& ctx) {
        // Nothing is converted: 1 or "true" in quotes is refused.
        if (!v.is_boolean())
            return ctx.Fail("expected true or false, found " + detail::JsonTypeName(v)), false;
        out = v.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* Name = "integer";
    static bool Read(const nlohmann::json& v, T& out, ReadContext& ctx) {
        // Goes by how the number is written: 3.0 parses as a float and is refused although it is
        // whole. The range check follows, so 300 into a uint8_t fails as well.
        if (!v.is_number_integer())
            return ctx.Fail("expected an integer, found " + detail::JsonTypeName(v)), false;
        if (!ReadJsonNumber(v, out)) return ctx.Fail("integer " + v.dump() + " out of range"), false;
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* Name = "number";
    static bool Read(const nlohmann::json& v, T& out, ReadContext& ctx) {
        // Integers are numbers too, so 2 is accepted for a float field.
        if (!v.is_number()) return ctx.Fail("expected a number, found " + detail::JsonTypeName(v)), false;
        if (!ReadJsonNumber(v, out)) return ctx.Fail("number " + v.dump() + " out of range"), false;
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* Name = "enumeration";
    static bool Read(const nlohmann::json& v, E& out, ReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        if (v.is_number_integer()) {
            // Read as the underlying type first, so that a value too large for it is reported
            // instead of being wrapped by the cast.
            U value{};
            if (!ReadJsonNumber(v, value))
                return ctx.Fail("enumeration value " + v.dump() + " out of range"), false;
            // With a name table only the listed values pass: if it holds 0, 1 and 2, then 7 is an
            // error. Without a table whatever fits the underlying type is accepted.
            if constexpr (detail::HasEnumNames<E>) {
                bool known = false;
                for (const auto& n : EnumNamesOf(E{}))
                    known = known || n.value == static_cast<E>(value);
                if (!known) return ctx.Fail("no enumeration value " + v.dump()), false;
            }
            out = static_cast<E>(value);
            return true;
        }
        if constexpr (detail::HasEnumNames<E>) {
            if (v.is_string()) {
                for (const auto& n : EnumNamesOf(E{}))
                    if (v.get<std::string>() == n.name) {
                        out = n.value;
                        return true;
                    }
                return ctx.Fail("unknown value \"" + v.get<std::string>() + "\""), false;
            }
        }
        return ctx.Fail("expected an enumeration value, found " + detail::JsonTypeName(v)), false;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* Name = "string";
    static bool Read(const nlohmann::json& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) return ctx.Fail("expected a string, found " + detail::JsonTypeName(v)), false;
        out = v.get<std::string>();
        return true;
    }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr const char* Name = "vector";
    static bool Read(const nlohmann::json& v, glm::vec<N, float, glm::defaultp>& out, ReadContext& ctx) {
        if (!v.is_array() || v.size() != static_cast<size_t>(N))
            return ctx.Fail("expected an array of " + std::to_string(N) + " numbers"), false;
        // Filled apart from out, so [1, 2, "x"] does not leave a half-written vector behind.
        glm::vec<N, float, glm::defaultp> read;
        for (int i = 0; i < N; ++i) {
            if (!v[static_cast<size_t>(i)].is_number())
                return ctx.Fail("expected an array of " + std::to_string(N) + " numbers"), false;
            if (!ReadJsonNumber(v[static_cast<size_t>(i)], read[i]))
                return ctx.Fail("number " + v[static_cast<size_t>(i)].dump() + " out of range"), false;
        }
        out = read;
        return true;
    }
};

// Rotations: [x, y, z] Euler angles in degrees (applied z, then x, then y, about the fixed axes), or
// {"quat": [x, y, z, w]}.
glm::quat EulerDegreesToQuat(const glm::vec3& degrees);
// Near x = ±90° the y and z turns share one axis, so z comes back as 0 and y carries both: [90,
// 30, 10] returns as [90, 20, 0], the same rotation with other angles.
glm::vec3 QuatToEulerDegrees(const glm::quat& q);

template <>
struct FieldCodec<glm::quat> {
    static constexpr const char* Name = "rotation";
    static bool Read(const nlohmann::json& v, glm::quat& out, ReadContext& ctx) {
        if (v.is_object() && v.contains("quat")) {
            glm::vec4 q;
            if (!FieldCodec<glm::vec4>::Read(v["quat"], q, ctx)) return false;
            // The dot product is the squared length, so this refuses lengths below 1e-6, which
            // normalize could not turn into a usable rotation.
            if (glm::dot(q, q) < 1e-12f) return ctx.Fail("a zero quaternion is no rotation"), false;
            // The file order is x, y, z, w but the glm constructor takes w first. Any usable
            // length will do: [0, 0, 0, 2] becomes the identity.
            out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
            return true;
        }
        glm::vec3 e;
        // An object without "quat" also ends up here and gets the message that shows both accepted
        // forms.
        if (!v.is_array() || v.size() != 3)
            return ctx.Fail("expected Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}"), false;
        if (!FieldCodec<glm::vec3>::Read(v, e, ctx)) return false;
        out = EulerDegreesToQuat(e);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* Name = "array";
    static bool Read(const nlohmann::json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) return ctx.Fail("expected an array, found " + detail::JsonTypeName(v)), false;
        // Sized once before reading, so elements do not move while they are filled; T must be
        // default-constructible.
        std::vector<T> items(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (!FieldCodec<T>::Read(v[i], items[i], ctx)) return false;
        // The move hands over the buffer, so Ref elements already given to ctx.Bind keep their
        // addresses, which matters when binding waits until the scene is attached.
        out = std::move(items);
        return true;
    }
};

// A value that may be absent: null leaves it empty (an empty entry of a list, say).
template <class T>
struct FieldCodec<std::optional<T>> {
    static constexpr const char* Name = "value or null";
    static bool Read(const nlohmann::json& v, std::optional<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        // Read into a plain T first, so a bad value does not disturb what the optional held.
        T value{};
        if (!FieldCodec<T>::Read(v, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
};

// References: {"ref": "id"} names a node (or a component given an id); a component-typed reference
// to a node takes that node's first component of the type. null clears the reference.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* Name = "reference";
    static bool Read(const nlohmann::json& v, Ref<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.Reset();
            return true;
        }
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
            return ctx.Fail("expected a reference {\"ref\": \"id\"} or null"), false;
        const std::string id = v["ref"].get<std::string>();
        Object* target = ctx.Resolve(id);
        // An unknown id is an error, not an empty reference; only null clears the field.
        if (!target) return ctx.Fail("reference to missing id \"" + id + "\""), false;
        const T* typed = nullptr;
        // The two branches mirror each other: a Node field given a component's id takes the node
        // that owns it, and a component field given a node's id searches that node for a T.
        if constexpr (std::is_same_v<T, Node>) {
            typed = dynamic_cast<Node*>(target);
            if (!typed)
                if (auto* c = dynamic_cast<Component*>(target)) typed = c->GetNode();
        } else {
            typed = dynamic_cast<T*>(target);
            if (!typed)
                if (auto* n = dynamic_cast<Node*>(target)) typed = n->GetComponent<T>();
        }
        if (!typed) return ctx.Fail("id \"" + id + "\" has no component of the field's type"), false;
        // Goes through the context instead of assigning, because the loader may have to delay the
        // binding until the scene is attached.
        ctx.Bind(out, typed);
        return true;
    }
};

}  // namespace tw
