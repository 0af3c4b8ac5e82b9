#pragma once
#include <cstdint>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace tw {

class Node;
class Scene;
class World;
struct TypeInfo;

// Which engine ticks a component takes part in; most game components take none (their hubs drive them).
enum Tick : uint8_t { TickNone = 0, TickUpdate = 1, TickFixedUpdate = 2, TickLateUpdate = 4 };

// A behaviour on a node. The engine sends the messages below as a game engine does:
//  Awake     once, when the node is first active in an attached scene (or when added to such a node);
//  OnEnable  each time the component becomes enabled on an active node (right after Awake the first time);
//  Start     once, before the first frame after it was first enabled;
//  Update / FixedUpdate / LateUpdate   per frame / fixed step / after all updates, if asked for by Tick;
//  OnDisable each time it stops being enabled on an active node (also before destruction);
//  OnDestroy once, when destroyed, if it was awoken.
class Component : public Object {
public:
    explicit Component(uint8_t ticks = TickNone) : ticks_(ticks) {}
    ~Component() override;

    Node* GetNode() const { return node_; }
    Scene* GetScene() const;
    World* GetWorld() const;
    // The registered type of this component, when it was created through the type registry (scene
    // files); null for components added in code with a type that never registered.
    const TypeInfo* Type() const { return type_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }
    bool IsAwake() const { return awoken_; }

    template <class T>
    T* GetComponent() const;

    // Timed sequences owned by this component: stopped when it is destroyed.
    CoroutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Order of Awake/OnEnable/Start among the components of one scene load (lower first; stable).
    virtual int ExecutionOrder() const { return 0; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class World;
    friend class Scene;
    friend class TypeRegistry;
    friend struct ComponentMessages;

    Node* node_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint8_t ticks_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable sent and not yet OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool held_ = false;  // live in a scene still waking: ticks and Start wait for the scene
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

}  // namespace tw
