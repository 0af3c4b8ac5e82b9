/*
 * Runs the component life cycle and the frame loop. A scene is registered and bound, then its
 * components get Awake and OnEnable, at once or spread over frames by a queue of wake jobs.
 * SetLive keeps the tick lists, the Start queue and the held lists in step with a component's
 * state. Messages can destroy or disable other objects, so pending wakes, Starts and destruction
 * are stored as object ids and looked up again before use. Frame drains the wake queue, then sends
 * Starts and ticks, and flushes deferred destruction after the systems' last stage.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <chrono>

#include "platform/os/Assert.h"

namespace tw {

namespace {
World* g_current = nullptr;

enum TickList { kUpdate = 0, kFixed = 1, kLate = 2 };
constexpr uint8_t kTickBits[3] = {TickUpdate, TickFixedUpdate, TickLateUpdate};

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class F>
void ForEachNode(Node& node, F&& f) {
    f(node);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        ForEachNode(*node.Child(i), f);
}
}  // namespace

// The engine's messages are protected on Component; World is their only caller.
struct ComponentMessages {
    static void Awake(Component& c) { c.Awake(); }
    static void OnEnable(Component& c) { c.OnEnable(); }
    static void OnDisable(Component& c) { c.OnDisable(); }
    static void Start(Component& c) { c.Start(); }
    static void Update(Component& c) { c.Update(); }
    static void FixedUpdate(Component& c) { c.FixedUpdate(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void OnDestroy(Component& c) { c.OnDestroy(); }
};

World::World() {
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent->world_ = this;
    persistent_ = persistent.get();
    // Placed directly rather than through Enter, which inserts before the last scene and so needs
    // the persistent one to be there already.
    scenes_.push_back(std::move(persistent));
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    // Scenes go in reverse load order, the persistent scene last.
    while (!scenes_.empty()) {
        // With scenes A, B and the persistent P, the picks are B, A, then P, since P stays last
        // until it is alone.
        Scene* last = scenes_.size() > 1 ? scenes_[scenes_.size() - 2].get() : scenes_.back().get();
        UnloadScene(*last);
    }
    scheduler_.StopAll();
    if (g_current == this) g_current = previousCurrent_;
}

World* World::Current() {
    return g_current;
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    return AttachScene(std::make_unique<Scene>(std::move(name), buildIndex));
}

void World::Register(Node& node) {
    ForEachNode(node, [](Node& n) {
        if (!n.IsRegistered()) ObjectRegistry::Register(n);
        for (auto& c : n.components_)
            if (!c->IsRegistered()) ObjectRegistry::Register(*c);
    });
}

Scene& World::AttachScene(std::unique_ptr<Scene> scene) {
    Scene& raw = Enter(std::move(scene));
    std::vector<Component*> comps;
    raw.GetComponentsInChildren(comps, false);
    WakeInExecutionOrder(std::move(comps));
    return raw;
}

Scene& World::AttachSceneGradually(std::unique_ptr<Scene> scene, std::function<void(bool)> done) {
    Scene& raw = Enter(std::move(scene));
    std::vector<Component*> comps;
    raw.GetComponentsInChildren(comps, false);
    auto job = std::make_unique<WakeJob>();
    job->scene = &raw;
    job->order = InExecutionOrder(std::move(comps));
    job->done = std::move(done);
    // The flag and the queued job must both be in place before the first wake: SetLive finds the
    // job through them and holds back ticks and Start.
    raw.waking_ = true;
    wakes_.push_back(std::move(job));
    // When this is called from inside a drain, by an Awake or a done callback, the running loop
    // reaches the new job itself; a nested drain would start again on the job at the front.
    if (!draining_) DrainWakes();  // what is left of this frame's budget
    return raw;
}

Scene& World::Enter(std::unique_ptr<Scene> scene) {
    TW_ASSERT(scene && !scene->world_);
    Scene* raw = scene.get();
    raw->world_ = this;
    // Loaded scenes keep load order, with the persistent scene always last.
    scenes_.insert(scenes_.end() - 1, std::move(scene));
    // Every object is registered before the first bind, because a reference may point from one
    // root into another.
    for (auto& root : raw->roots_)
        Register(*root);
    for (auto& b : raw->deferredBinds_)
        b.ref->Bind(b.target);
    raw->deferredBinds_.clear();
    raw->deferredBinds_.shrink_to_fit();
    return *raw;
}

size_t World::WakingCount() const {
    return static_cast<size_t>(
        std::count_if(wakes_.begin(), wakes_.end(), [](const auto& job) { return job->scene != nullptr; }));
}

World::WakeJob* World::WakeJobOf(const Scene& scene) {
    for (auto& job : wakes_)
        if (job->scene == &scene) return job.get();
    return nullptr;
}

bool World::WakeSome(WakeJob& job, WakeAllowance& allowance) {
    constexpr size_t kWakesPerClockRead = 16;  // a clock read costs about as much as a small wake
    size_t sinceRead = 1;                      // some progress in every call, however little time is left
    while (job.next < job.order.size()) {
        if (allowance.components == 0) return false;
        // With sinceRead starting at 1, a call wakes 15 components before its first clock read and
        // 16 between later reads, unless the component count runs out first.
        if (sinceRead == 0 && Now() >= allowance.deadline) return false;
        sinceRead = (sinceRead + 1) % kWakesPerClockRead;
        --allowance.components;
        WakeOne(job.order[job.next++]);
        if (!job.scene) return true;  // one of its own components unloaded it
    }
    return true;
}

void World::FinishWake(WakeJob& job) {
    job.scene->waking_ = false;
    // As if nothing had been held: ticks in the order the components last went live, Start in the order
    // they first did.
    std::vector<Component*> live;
    // Walking backwards and clearing held_ keeps only the last entry of a component that went live
    // more than once. For held = A, B, A, live becomes A, B, and the second reversal enlists B,
    // then A. Those disabled and not enabled again have held_ cleared and drop out.
    for (auto it = job.held.rbegin(); it != job.held.rend(); ++it) {
        auto* c = static_cast<Component*>(ObjectRegistry::Lookup(*it));
        if (!c || !c->held_) continue;
        c->held_ = false;
        live.push_back(c);
    }
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        EnlistTicks(**it);
    pendingStarts_.insert(pendingStarts_.end(), job.heldStarts.begin(), job.heldStarts.end());
    if (job.done) job.done(true);
}

// Works from the front, one scene at a time: a scene that runs out of allowance stays in front,
// and later ones wait for it.
void World::DrainWakes() {
    draining_ = true;
    while (!wakes_.empty()) {
        WakeJob& job = *wakes_.front();
        if (job.scene && !WakeSome(job, frameAllowance_)) break;
        // Popped before FinishWake, whose done callback may attach or unload scenes and so change
        // the queue; the local pointer keeps the job alive until the callback returns.
        std::unique_ptr<WakeJob> finished = std::move(wakes_.front());
        wakes_.pop_front();
        if (finished->scene) FinishWake(*finished);
    }
    draining_ = false;
}

Node& World::AttachSubtree(std::unique_ptr<Node> root, Node& parent,
                           std::span<const Scene::DeferredBind> binds) {
    TW_ASSERT(root && !root->parent_ && !root->scene_ && !root->IsRegistered() && parent.GetWorld() == this);
    Node* raw = root.get();
    raw->parent_ = &parent;
    raw->SetSceneRecursive(parent.scene_);
    parent.children_.push_back(std::move(root));
    raw->MarkTransformDirty();
    Register(*raw);
    for (const Scene::DeferredBind& b : binds)
        b.ref->Bind(b.target);
    std::vector<Component*> comps;
    raw->GetComponentsInChildren(comps, false);
    // If the parent's scene is still waking, Awake and OnEnable run now, outside the wake budget,
    // but SetLive adds the components to that scene's job, so their ticks and Start wait for it.
    WakeInExecutionOrder(std::move(comps));
    return *raw;
}

std::vector<ObjectId> World::InExecutionOrder(std::vector<Component*> comps) {
    // Stable, so components of equal order keep their depth-first order: A 0, B -10, C 0 wakes as
    // B, A, C. Ids are returned because an early Awake may destroy a component still waiting.
    std::stable_sort(comps.begin(), comps.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<ObjectId> ids;
    ids.reserve(comps.size());
    for (Component* c : comps)
        ids.push_back(c->Id());
    return ids;
}

void World::WakeInExecutionOrder(std::vector<Component*> comps) {
    for (ObjectId id : InExecutionOrder(std::move(comps)))
        WakeOne(id);
}

void World::WakeOne(ObjectId id) {
    auto* c = static_cast<Component*>(ObjectRegistry::Lookup(id));
    if (!c || c->destroyed_ || c->awoken_ || !c->node_->ActiveInHierarchy()) return;
    // Set before the message, so a wake triggered from inside Awake does not send it twice.
    c->awoken_ = true;
    ComponentMessages::Awake(*c);
    // Awake itself may have destroyed, disabled or deactivated the component; the lookup comes
    // first because c may be freed.
    if (ObjectRegistry::Lookup(id) && c->enabled_ && !c->destroyed_ && c->node_->ActiveInHierarchy())
        SetLive(*c, true);
}

// Unlike WakeOne, this also brings back components that are already awake but not live, and it
// goes in hierarchy order, not execution order. The ids are taken first, since messages may change
// the subtree.
void World::WakeSubtree(Node& node) {
    std::vector<Component*> comps;
    node.GetComponentsInChildren(comps, false);
    std::vector<ObjectId> ids;
    ids.reserve(comps.size());
    for (Component* c : comps)
        ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectRegistry::Lookup(id));
        if (!c || c->destroyed_ || !c->node_->ActiveInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            ComponentMessages::Awake(*c);
            if (!ObjectRegistry::Lookup(id) || c->destroyed_) continue;
        }
        if (c->enabled_ && !c->live_ && c->node_->ActiveInHierarchy()) SetLive(*c, true);
    }
}

// The state and the lists are updated before OnEnable or OnDisable is sent, so a message that
// toggles the same component again finds them up to date.
void World::SetLive(Component& c, bool live) {
    if (c.live_ == live) return;
    c.live_ = live;
    if (live) {
        Scene* scene = c.node_->scene_;
        if (WakeJob* job = scene && scene->waking_ ? WakeJobOf(*scene) : nullptr) {
            c.held_ = true;
            job->held.push_back(c.Id());
            if (!c.started_ && !c.startQueued_) {
                // Toggling before Start has run must not queue it twice; RunPendingStarts clears
                // the flag.
                c.startQueued_ = true;
                job->heldStarts.push_back(c.Id());
            }
        } else {
            EnlistTicks(c);
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                pendingStarts_.push_back(c.Id());
            }
        }
        ComponentMessages::OnEnable(c);
        return;
    }
    if (c.held_) {
        c.held_ = false;  // never enlisted
    } else {
        for (int list = 0; list < 3; ++list) {
            if (!(c.ticks_ & kTickBits[list])) continue;
            auto& v = ticks_[list];
            if (auto it = std::find(v.begin(), v.end(), &c); it != v.end()) {
                // A running pass walks by index, so erasing would shift the next component into a
                // visited slot and skip it.
                if (tickDepth_[list] > 0)
                    *it = nullptr;  // compacted after the pass
                else
                    v.erase(it);
            }
        }
    }
    ComponentMessages::OnDisable(c);
}

void World::EnlistTicks(Component& c) {
    for (int list = 0; list < 3; ++list)
        if (c.ticks_ & kTickBits[list]) ticks_[list].push_back(&c);
}

void World::UnloadScene(Scene& scene) {
    TW_ASSERT(scene.world_ == this);
    while (!scene.roots_.empty())
        DestroyImmediate(scene.roots_.back().get());
    if (WakeJob* job = scene.waking_ ? WakeJobOf(scene) : nullptr) {
        // Left in the queue, which drops it at its turn; the rest of it never wakes. What is still held
        // lives on outside the scene (kept across loads): it goes on as if the scene had finished.
        auto done = std::move(job->done);
        // FinishWake uses job->scene, so the pointer is cleared only afterwards. The null then
        // tells WakeSome and DrainWakes, which may be running further up the stack, to stop with
        // this job.
        FinishWake(*job);
        job->scene = nullptr;
        if (done) done(false);
    }
    // Searched for only now, because the messages and callbacks above may have added or removed
    // scenes.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    TW_ASSERT(it != scenes_.end());
    if (&scene == persistent_) persistent_ = nullptr;
    std::unique_ptr<Scene> doomed = std::move(*it);
    scenes_.erase(it);
}

void World::KeepAcrossLoads(Node& node) {
    Node* root = &node;
    while (root->Parent())
        root = root->Parent();
    if (root->scene_ == persistent_) return;
    std::unique_ptr<Node> owned = root->scene_->ReleaseRoot(root);
    persistent_->AdoptRoot(std::move(owned));
}

Scene* World::SceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->BuildIndex == buildIndex && s.get() != persistent_) return s.get();
    return nullptr;
}

void World::Destroy(Node* node) {
    if (!node || node->destroyQueued_) return;
    node->destroyQueued_ = true;
    destroyQueue_.push_back(node->Id());
}

void World::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyQueue_.push_back(component->Id());
}

void World::DestroySubtreeMessages(Node& node) {
    std::vector<Component*> comps;
    node.GetComponentsInChildren(comps, true);
    // All are marked before the first OnDestroy, so the wake functions pass over siblings that are
    // about to go, and destroying one of these components directly returns early.
    for (Component* c : comps)
        c->destroyed_ = true;
    for (Component* c : comps) {
        scheduler_.StopAllOwnedBy(c->Id());
        if (c->awoken_) ComponentMessages::OnDestroy(*c);
    }
}

void World::DestroyImmediate(Node* node) {
    if (!node || !node->IsRegistered()) return;
    const ObjectId id = node->Id();
    if (node->ActiveInHierarchy()) node->PropagateActivity(false);
    if (!ObjectRegistry::Lookup(id)) return;  // an OnDisable destroyed it already
    DestroySubtreeMessages(*node);
    if (!ObjectRegistry::Lookup(id)) return;
    std::unique_ptr<Node> owned;
    if (Node* parent = node->parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == node; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = node->scene_->ReleaseRoot(node);
    }
    owned.reset();
}

void World::DestroyImmediate(Component* component) {
    if (!component || !component->IsRegistered() || component->destroyed_) return;
    const ObjectId id = component->Id();
    if (component->live_) SetLive(*component, false);
    if (!ObjectRegistry::Lookup(id)) return;
    component->destroyed_ = true;
    scheduler_.StopAllOwnedBy(id);
    if (component->awoken_) ComponentMessages::OnDestroy(*component);
    if (!ObjectRegistry::Lookup(id)) return;
    Node* node = component->node_;
    auto& comps = node->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == component; });
    if (it != comps.end()) comps.erase(it);
}

void World::FlushDestroyQueue() {
    // Destruction may queue more destruction; loop until it settles.
    while (!destroyQueue_.empty()) {
        // Requests made during the batch go to the other vector, so this one is not changed while
        // it is walked. Swapping also keeps both buffers for reuse.
        destroyBatch_.swap(destroyQueue_);
        for (ObjectId id : destroyBatch_) {
            Object* o = ObjectRegistry::Lookup(id);
            if (auto* n = dynamic_cast<Node*>(o))
                DestroyImmediate(n);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(c);
        }
        destroyBatch_.clear();
    }
}

void World::AddSystem(WorldSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
    std::erase(systems_, system);
}

void World::RunPendingStarts() {
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {  // Start may enable more components
        auto* c = static_cast<Component*>(ObjectRegistry::Lookup(pendingStarts_[i]));
        if (!c) continue;
        // Cleared even when Start is skipped, so a component disabled at this moment is queued
        // again the next time it is enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        ComponentMessages::Start(*c);
    }
    pendingStarts_.clear();
}

void World::Tick(int list, void (*call)(Component&)) {
    auto& v = ticks_[list];
    // Components enlisted during the pass wait for the next one: with 3 at the start, a fourth is
    // appended at index 3 and not called. The list is indexed because that append may reallocate
    // it.
    const size_t count = v.size();
    ++tickDepth_[list];
    for (size_t i = 0; i < count; ++i)
        if (Component* c = v[i]) call(*c);
    // Only the outermost pass removes the nulls, as a nested one would shift the entries of the
    // pass around it.
    if (--tickDepth_[list] == 0) std::erase(v, nullptr);
}

void World::Frame(double elapsedSeconds) {
    const float dt = clock_.BeginFrame(elapsedSeconds);
    frameAllowance_ = {Now() + wakeBudget_.seconds, wakeBudget_.components};
    // Runs before RunPendingStarts, so a scene that finishes waking here gets its Starts and first
    // ticks in this same frame.
    if (!wakes_.empty()) DrainWakes();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginFrame(*this);
    RunPendingStarts();

    while (clock_.NextFixedStep()) {
        clock_.SetInFixedStep(true);
        Tick(kFixed, ComponentMessages::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(*this, clock_.FixedDeltaTime());
        clock_.SetInFixedStep(false);
    }

    Tick(kUpdate, ComponentMessages::Update);
    scheduler_.ResumeFramePass();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Animate(*this, dt);
    Tick(kLate, ComponentMessages::LateUpdate);

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render(*this);
    scheduler_.ResumeEndOfFramePass();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame(*this);
    FlushDestroyQueue();
    // The zero count does the work here: a past deadline alone would still let WakeSome wake 15
    // components before it reads the clock.
    frameAllowance_ = {0.0, 0};  // a scene attached between frames starts waking in the next one
}

}  // namespace tw
