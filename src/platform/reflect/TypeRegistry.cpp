/*
 * Keeps two lookup tables of registered component types, one by name and one by C++ type, and
 * answers queries from them. Both tables hold plain pointers to the same TypeInfo objects, which
 * the caller of Add keeps alive. Create then uses a found TypeInfo to make a component, while the
 * TypeInfo members search one type's fields, methods and base chain.
 */
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/os/Assert.h"

namespace tw {

namespace {
struct Tables {
    // The transparent std::less<> lets Find search with a string_view without building a
    // std::string.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
// Built on first call, so Add works from static initialisers in whatever order they run.
Tables& GetTables() {
    static Tables t;
    return t;
}
}  // namespace

std::string FieldLimits::Describe() const {
    auto number = [](double v) {
        std::string text = std::to_string(v);
        // The decimal point stops the trimming: 0.500000 becomes 0.5, and 100.000000 becomes 100.
        // and then 100.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.')) text.pop_back();
        return text;
    };
    const bool bounded = max < std::numeric_limits<double>::max();
    std::string text = minExclusive ? "must be above " + number(min) : "must be at least " + number(min);
    // Without a lower bound the first phrase is dropped, so a lone maximum of 5 reads "must be at
    // most 5".
    if (min == -std::numeric_limits<double>::max()) text = bounded ? "must be" : "";
    if (bounded)
        text += (min == -std::numeric_limits<double>::max() ? " at most " : " and at most ") + number(max);
    return text;
}

void TypeRegistry::Add(const TypeInfo& info, const std::type_info& type) {
    Tables& t = GetTables();
    auto [it, fresh] = t.byName.emplace(info.name, &info);
    TW_ASSERT(fresh || it->second == &info);  // two types registered under one name
    t.byType[std::type_index(type)] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Tables& t = GetTables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    Tables& t = GetTables();
    auto it = t.byType.find(std::type_index(type));
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : GetTables().byName)
        out.push_back(info);
    return out;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& type) {
    if (!type.create) return nullptr;
    std::unique_ptr<Component> component = type.create();
    // Keeps the pointer, so the TypeInfo must outlive the component.
    component->type_ = &type;
    return component;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, starting with the type itself, so a type counts as its own kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

}  // namespace tw
