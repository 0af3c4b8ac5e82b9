/*
 * Copies a node subtree in two passes. CopyInto first builds a detached tree and records which
 * copy stands for which original; Instantiate then looks up the copied references in that record
 * and passes the ones to redirect to AttachSubtree together with the tree.
 */
#include "platform/reflect/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "platform/os/Assert.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

namespace tw {

namespace {

struct Copying {
    // Holds nodes and components alike, since a reference may name either.
    std::unordered_map<const Object*, Object*> copies;
    std::vector<std::pair<const Component*, Component*>> components;
};

// Components made in code know their type only through the registry.
const TypeInfo* TypeOfComponent(const Component& c) {
    return c.Type() ? c.Type() : TypeRegistry::Of(c);
}

void CopyInto(const Node& from, Node& to, Copying& state) {
    state.copies.emplace(&from, &to);
    to.SetLayer(from.Layer());
    to.Tag = from.Tag;
    to.SetActive(from.ActiveSelf());
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        const Component& source = *from.ComponentAt(i);
        const TypeInfo* type = TypeOfComponent(source);
        std::unique_ptr<Component> made = type ? TypeRegistry::Create(*type) : nullptr;
        // A skipped component gets no entry in copies, so references to it go on naming the
        // original.
        if (!made) continue;
        for (const FieldInfo& field : type->fields)
            if (field.copy) field.copy(*made, source);
        made->SetEnabled(source.Enabled());
        Component* copy = to.AddComponent(std::move(made));
        state.copies.emplace(&source, copy);
        state.components.emplace_back(&source, copy);
    }
    // The new tree is still detached here, so the walk cannot run into its own output even when
    // the parent lies inside the original.
    for (size_t i = 0; i < from.ChildCount(); ++i)
        CopyInto(*from.Child(i), *to.CreateChild(from.Child(i)->Name), state);
}

}  // namespace

Node& Instantiate(const Node& original, Node& parent) {
    World* world = parent.GetWorld();
    TW_ASSERT(world && original.GetWorld() == world);
    Copying state;
    auto root = std::make_unique<Node>(original.Name);
    CopyInto(original, *root, state);

    // The copied references still name the original's objects; those inside it move to their copies.
    std::vector<Scene::DeferredBind> binds;
    // Runs only after the whole subtree is copied, because a component may refer to a node or
    // component that comes later in the walk.
    for (const auto& [source, copy] : state.components)
        for (const FieldInfo& field : TypeOfComponent(*source)->fields)
            if (field.visitRefs)
                field.visitRefs(*copy, [&](RefBase& ref) {
                    // No entry means the target lies outside the subtree or was not copied; the
                    // reference is then left alone.
                    if (auto it = state.copies.find(ref.GetObject()); it != state.copies.end())
                        binds.push_back({&ref, it->second});
                });
    return world->AttachSubtree(std::move(root), parent, binds);
}

}  // namespace tw
