#pragma once
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/reflect/FieldCodec.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"

namespace tw {

// Every component type that scene files may name. Types register once, from a static initialiser beside
// their class (TW_REGISTER_COMPONENT); their fields and methods come from a static function
//   static void Reflect(tw::TypeBuilder<T>& type);
// The scene loader and the tests use this; game code never looks things up by string.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static const TypeInfo* Of(const Component& component) { return Find(typeid(component)); }
    static std::vector<const TypeInfo*> All();
    // A new component of a registered type that knows its TypeInfo (Component::Type()); null for
    // abstract types.
    static std::unique_ptr<Component> Create(const TypeInfo& type);

    static void Add(const TypeInfo& info, const std::type_info& type);
};

template <class T>
class AssetRef;

namespace detail {
template <class F>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {};

template <class F>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class F>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

template <class F>
struct IsFloatVector : std::false_type {};
template <int N>
struct IsFloatVector<glm::vec<N, float, glm::defaultp>> : std::true_type {};

// Whether a field type holds references, and a walk over them.
template <class F>
struct RefWalk {
    static constexpr bool Holds = false;
};
template <class T>
struct RefWalk<Ref<T>> {
    static constexpr bool Holds = true;
    static void Visit(Ref<T>& ref, const std::function<void(RefBase&)>& visit) { visit(ref); }
};
template <class E, class A>
struct RefWalk<std::vector<E, A>> {
    static constexpr bool Holds = RefWalk<E>::Holds;
    static void Visit(std::vector<E, A>& list, const std::function<void(RefBase&)>& visit) {
        for (E& e : list)
            RefWalk<E>::Visit(e, visit);
    }
};
template <class E>
struct RefWalk<std::optional<E>> {
    static constexpr bool Holds = RefWalk<E>::Holds;
    static void Visit(std::optional<E>& value, const std::function<void(RefBase&)>& visit) {
        if (value) RefWalk<E>::Visit(*value, visit);
    }
};
}  // namespace detail

// The values a number field (or each component of a vector field) accepts, checked as the file is read, by
// the game and the validator alike: a size, radius or mass of 0 or below would break the physics.
struct FieldLimits {
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    bool minExclusive = false;

    static FieldLimits Positive(double max = std::numeric_limits<double>::max()) { return {0.0, max, true}; }
    bool Allows(double v) const { return (minExclusive ? v > min : v >= min) && v <= max; }
    std::string Describe() const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Inherits the fields and methods of a registered base.
    template <class B>
    requires std::derived_from<T, B> TypeBuilder& Base();

    template <class F, class C>
    requires std::derived_from<T, C> TypeBuilder& Field(std::string name, F C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<F>::Name;
        f.read = [member](Component& obj, const nlohmann::json& v, ReadContext& ctx) {
            return FieldCodec<F>::Read(v, static_cast<T&>(obj).*member, ctx);
        };
        if constexpr (std::is_same_v<F, bool>) {
            f.writeNumber = [member](Component& obj, float v) { static_cast<T&>(obj).*member = v >= 0.5f; };
        } else if constexpr (std::is_integral_v<F>) {
            f.writeNumber = [member](Component& obj, float v) {
                static_cast<T&>(obj).*member = static_cast<F>(std::lround(v));
            };
        } else if constexpr (std::is_floating_point_v<F>) {
            f.writeNumber = [member](Component& obj, float v) {
                static_cast<T&>(obj).*member = static_cast<F>(v);
            };
        } else if constexpr (detail::IsFloatVector<F>::value) {
            f.channels = F::length();
            f.writeChannel = [member](Component& obj, int c, float v) {
                (static_cast<T&>(obj).*member)[c] = v;
            };
        }
        if constexpr (detail::IsList<F>::value)
            f.count = [member](const Component& obj) { return (static_cast<const T&>(obj).*member).size(); };
        if constexpr (detail::IsRef<F>::value)
            f.reference = [member](const Component& obj) -> const RefBase& {
                return static_cast<const T&>(obj).*member;
            };
        if constexpr (detail::IsAssetRef<F>::value)
            f.hasAsset = [member](const Component& obj) {
                return static_cast<bool>(static_cast<const T&>(obj).*member);
            };
        if constexpr (std::is_copy_assignable_v<F>)
            f.copy = [member](Component& obj, const Component& source) {
                static_cast<T&>(obj).*member = static_cast<const T&>(source).*member;
            };
        if constexpr (detail::RefWalk<F>::Holds)
            f.visitRefs = [member](Component& obj, const std::function<void(RefBase&)>& visit) {
                detail::RefWalk<F>::Visit(static_cast<T&>(obj).*member, visit);
            };
        lastField_ = f.name;
        Replace(info_.fields, std::move(f));
        return *this;
    }

    // Marks the field just added as a table with one entry per level of the build list (star times,
    // carousel dots, level colours): the content validator reports a table of another length.
    TypeBuilder& PerLevel() {
        for (FieldInfo& f : info_.fields)
            if (f.name == lastField_ && f.count) f.perLevel = true;
        return *this;
    }

    // Marks the reference or asset field just added as one the component cannot work without (where it
    // logs "Assign ..." when it runs without it): the content validator reports a scene that leaves it
    // unset, before a run does.
    TypeBuilder& Required() {
        for (FieldInfo& f : info_.fields)
            if (f.name == lastField_ && (f.reference || f.hasAsset)) f.required = true;
        return *this;
    }

    // A number or float-vector field whose values must lie within `limits`.
    template <class F, class C>
    requires std::derived_from<T, C> &&(std::is_floating_point_v<F> || detail::IsFloatVector<F>::value)
        TypeBuilder& Field(std::string name, F C::*member, FieldLimits limits) {
        Field(name, member);
        for (auto& f : info_.fields)
            if (f.name == name)
                f.read = [member, limits](Component& obj, const nlohmann::json& v, ReadContext& ctx) {
                    F value = static_cast<T&>(obj).*member;
                    if (!FieldCodec<F>::Read(v, value, ctx)) return false;
                    bool ok = true;
                    if constexpr (std::is_floating_point_v<F>)
                        ok = limits.Allows(value);
                    else
                        for (int i = 0; i < F::length(); ++i)
                            ok = ok && limits.Allows(value[i]);
                    if (!ok) return ctx.Fail(v.dump() + " is out of range: " + limits.Describe()), false;
                    static_cast<T&>(obj).*member = value;
                    return true;
                };
        return *this;
    }

    template <class R, class C>
    requires std::derived_from<T, C> TypeBuilder& Method(std::string name, R (C::*method)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.call = [method](Component& obj, const nlohmann::json&) { (static_cast<T&>(obj).*method)(); };
        Replace(info_.methods, std::move(m));
        return *this;
    }

    template <class R, class C, class A>
    requires std::derived_from<T, C> TypeBuilder& Method(std::string name, R (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.call = [method](Component& obj, const nlohmann::json& arg) {
            Arg value{};
            if constexpr (std::is_same_v<Arg, std::string>) {
                if (arg.is_string()) value = arg.get<std::string>();
            } else if constexpr (std::is_arithmetic_v<Arg>) {
                if (arg.is_number()) value = arg.get<Arg>();
            }
            (static_cast<T&>(obj).*method)(value);
        };
        Replace(info_.methods, std::move(m));
        return *this;
    }

private:
    template <class V>
    static void Replace(std::vector<V>& list, V item) {
        for (auto& existing : list)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }
    TypeInfo& info_;
    std::string lastField_;
};

// The TypeInfo of T, built on first use (so that bases are complete whatever the order of static
// initialisation).
template <class T>
const TypeInfo& TypeOf();

namespace detail {
template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
TypeInfo BuildTypeInfo() {
    TypeInfo info;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> builder(info);
    if constexpr (Reflectable<T>) T::Reflect(builder);
    return info;
}

template <class T>
TypeInfo& MutableTypeOf() {
    static TypeInfo info = BuildTypeInfo<T>();
    return info;
}
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    return detail::MutableTypeOf<T>();
}

template <class T>
template <class B>
requires std::derived_from<T, B> TypeBuilder<T>
&TypeBuilder<T>::Base() {
    const TypeInfo& b = TypeOf<B>();
    info_.base = &b;
    for (const auto& f : b.fields)
        Replace(info_.fields, FieldInfo(f));
    for (const auto& m : b.methods)
        Replace(info_.methods, MethodInfo(m));
    return *this;
}

template <class T>
struct TypeRegistration {
    explicit TypeRegistration(std::string_view name) {
        TypeInfo& info = detail::MutableTypeOf<T>();
        info.name = std::string(name);
        TypeRegistry::Add(info, typeid(T));
    }
};

}  // namespace tw

// Registers a component type under its C++ name (namespaces dropped), in its .cpp file.
#define TW_REGISTER_COMPONENT(Type) TW_REGISTER_COMPONENT_AS(Type, #Type)
#define TW_REGISTER_COMPONENT_AS(Type, Name)                                                  \
    namespace {                                                                               \
    const ::tw::TypeRegistration<Type> TW_CONCAT(tw_type_registration_,                       \
                                                 __COUNTER__){::tw::detail::ShortName(Name)}; \
    }
#define TW_CONCAT_INNER(a, b) a##b
#define TW_CONCAT(a, b) TW_CONCAT_INNER(a, b)

namespace tw::detail {
constexpr std::string_view ShortName(std::string_view name) {
    size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}
}  // namespace tw::detail
