#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/WorldSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

namespace tw {

// Every loaded scene, the persistent scene, the clock, the timed sequences and the engine systems. One
// call of Frame() is one turn of the loop:
//   1 systems' BeginFrame (OS, input, loads); pending Start messages
//   2 per due fixed step: components' FixedUpdate, then systems' FixedStep (physics and its callbacks)
//   3 components' Update
//   4 timed sequences waiting on seconds, a frame, a condition or a child
//   5 systems' Animate
//   6 components' LateUpdate
//   7 systems' Render; end-of-frame sequences; systems' EndFrame; deferred destruction
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static services use (the most recently created one that still exists).
    static World* Current();

    Clock& Time() { return clock_; }
    const Clock& Time() const { return clock_; }
    Scheduler& Coroutines() { return scheduler_; }

    // -- Scenes
    Scene& CreateScene(std::string name, int buildIndex = -1);
    // Registers, binds and wakes a scene built detached. Returns it.
    Scene& AttachScene(std::unique_ptr<Scene> scene);
    // The same for a subtree built detached (a node made with no scene, its children and components): it
    // becomes the last child of `parent`, a node of an attached scene; `binds` are applied once its objects
    // are registered, before any of them wakes. Its components then get Awake and OnEnable (in execution
    // order) if it is active in the hierarchy, and Start before the next frame. Returns its root.
    Node& AttachSubtree(std::unique_ptr<Node> root, Node& parent,
                        std::span<const Scene::DeferredBind> binds = {});
    // Registers and binds a scene built detached, as AttachScene does, and wakes its components over this
    // and the next frames, within each frame's wake budget, so a large scene costs no single frame much.
    // Until its last component is awake the scene is held (Scene::IsAwake() is false): its components
    // get Awake and OnEnable in execution order as usual, but no Start and no ticks, and the engine's
    // systems leave its parts alone; then all of it starts in one frame, as if attached at once.
    // `done` is called once: with true when the scene is awake, with false when it is unloaded first.
    Scene& AttachSceneGradually(std::unique_ptr<Scene> scene, std::function<void(bool awake)> done = {});
    // How much waking each frame may do: wall time and a count of components, whichever runs out first.
    struct WakeBudget {
        double seconds = 0.0004;
        size_t components = SIZE_MAX;
    };
    void SetWakeBudget(WakeBudget budget) { wakeBudget_ = budget; }
    // Scenes attached gradually and not yet awake.
    size_t WakingCount() const;
    // Destroys every node of the scene at once (OnDisable, OnDestroy) and removes it.
    void UnloadScene(Scene& scene);
    // The scene of nodes that survive scene loads and unloads.
    Scene& PersistentScene() { return *persistent_; }
    void KeepAcrossLoads(Node& root);
    // Loaded scenes in load order, the persistent scene last.
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    Scene* SceneByBuildIndex(int buildIndex) const;

    // Every component of type T in all loaded scenes, depth-first in each, scenes in load order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& s : scenes_)
            s->GetComponentsInChildren(out, includeInactive);
    }
    // The first of FindObjectsOfType, found without walking the rest.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& s : scenes_)
            if (T* t = s->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // -- Destruction: deferred to the end of the frame, or now.
    void Destroy(Node* node);
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void DestroyImmediate(Component* component);

    // -- The loop
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    // Runs one frame that lasted `elapsedSeconds` of wall time (ignored in fixed-frame-time mode).
    void Frame(double elapsedSeconds);

private:
    friend class Node;
    friend class Component;
    friend class Scene;

    void Register(Node& node);
    void WakeSubtree(Node& node);
    // Awake, then OnEnable, for every component not yet awoken, in execution order.
    void WakeInExecutionOrder(std::vector<Component*> comps);
    void SetLive(Component& c, bool live);
    // A scene waking gradually: its components in execution order, and those enabled while it was
    // held, whose ticks and Start wait for the end.
    struct WakeJob {
        Scene* scene;  // null once unloaded
        std::vector<ObjectId> order;
        size_t next = 0;
        std::vector<ObjectId> held;        // each time one went live
        std::vector<ObjectId> heldStarts;  // each that went live for the first time
        std::function<void(bool)> done;
    };
    struct WakeAllowance {
        double deadline;  // steady-clock seconds
        size_t components;
    };
    static std::vector<ObjectId> InExecutionOrder(std::vector<Component*> comps);
    Scene& Enter(std::unique_ptr<Scene> scene);  // registers and binds
    void WakeOne(ObjectId id);
    // Wakes from the job until it is done or the allowance runs out; true when it is done.
    bool WakeSome(WakeJob& job, WakeAllowance& allowance);
    void FinishWake(WakeJob& job);
    WakeJob* WakeJobOf(const Scene& scene);
    void DrainWakes();
    void EnlistTicks(Component& c);
    void RunPendingStarts();
    void Tick(int list, void (*call)(Component&));
    void DestroySubtreeMessages(Node& node);
    void FlushDestroyQueue();

    Clock clock_;
    Scheduler scheduler_{clock_};
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    std::vector<WorldSystem*> systems_;
    std::vector<Component*> ticks_[3];
    int tickDepth_[3] = {0, 0, 0};
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> destroyBatch_;
    std::deque<std::unique_ptr<WakeJob>> wakes_;
    WakeBudget wakeBudget_;
    WakeAllowance frameAllowance_{0.0, 0};  // what is left of this frame's budget
    bool draining_ = false;
    World* previousCurrent_ = nullptr;
};

}  // namespace tw
