#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tw {

// A generation-checked identity: slot 0 is "none"; a stale id (its object destroyed) resolves to null.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// Base of everything a handle can point at (nodes and components). Objects get an id when they join an
// attached scene and lose it when destroyed; objects of a scene still being built have none.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id_; }
    bool IsRegistered() const { return id_.slot != 0; }

private:
    friend class ObjectRegistry;
    ObjectId id_;
};

// Main-thread table from ids to live objects. Lookup is one bounds check and one compare.
class ObjectRegistry {
public:
    static void Register(Object& object);
    static void Unregister(Object& object);
    static Object* Lookup(ObjectId id) noexcept {
        if (id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // True while the object that was given `id` is alive: a cheaper Lookup for callers that kept its
    // address. `id` must be one the registry gave out (or the empty id): slots are never removed, so it
    // needs no bounds check. Slot 0 is never given out and keeps generation 1: the empty id is never
    // current.
    static bool IsCurrent(ObjectId id) noexcept { return slots_.data()[id.slot].generation == id.generation; }
    static size_t LiveCount() { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static std::vector<Slot> slots_;
    static uint32_t freeHead_;
    static size_t live_;
};

// A reference to an object that may be destroyed while the reference is kept (across frames, across a
// timed sequence's wait). Resolves to null once its target is gone.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) : id_(object ? object->Id() : ObjectId{}) {}
    ObjectId Id() const { return id_; }
    Object* GetObject() const noexcept { return ObjectRegistry::Lookup(id_); }
    void Reset() { id_ = {}; }
    // Used by the scene loader to point a reference at an object once that object is registered.
    void Bind(const Object* object) { id_ = object ? object->Id() : ObjectId{}; }

protected:
    ObjectId id_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}  // NOLINT: references are assigned like pointers
    T* Get() const noexcept { return static_cast<T*>(GetObject()); }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return id_ == other.id_ && Get() == other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }
};

// A fixed array of references that is walked every frame or step (a hub's objects). Each entry keeps its
// target's address beside the id, so that fetching the target does not wait for the liveness check, and
// the walk asks the cache for targets a few entries ahead: they lie all over the heap, and a walk over
// many of them is bound by those fetches. An entry whose target is gone reads as null and is skipped.
template <class T>
class RefArray {
public:
    RefArray() = default;
    template <class It>
    RefArray(It first, It last) {
        Assign(first, last);
    }
    // From pointers to live targets (or null).
    template <class It>
    void Assign(It first, It last) {
        entries_.clear();
        for (; first != last; ++first) {
            T* target = *first;
            entries_.push_back({target, target ? target->Id() : ObjectId{}});
        }
    }
    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    T* operator[](size_t i) const noexcept {
        const Entry& e = entries_[i];
        return ObjectRegistry::IsCurrent(e.id) ? e.target : nullptr;
    }

    // Calls `call(T&)` on every live target in order; a call that returns false ends the walk. Allocates
    // nothing. The array itself must not be reassigned by the calls.
    template <class F>
    void ForEachLive(F&& call) const {
        constexpr size_t kAhead = 8;
        const Entry* const begin = entries_.data();
        const Entry* const end = begin + entries_.size();
        for (const Entry* e = begin; e != end; ++e) {
            if (end - e > static_cast<std::ptrdiff_t>(kAhead)) __builtin_prefetch(e[kAhead].target);
            if (!ObjectRegistry::IsCurrent(e->id)) continue;
            if constexpr (std::is_same_v<decltype(call(*e->target)), bool>) {
                if (!call(*e->target)) return;
            } else {
                call(*e->target);
            }
        }
    }

private:
    struct Entry {
        T* target;
        ObjectId id;
    };
    std::vector<Entry> entries_;
};

// Calls `call(T&)` for every reference of `refs` whose target still exists, in order.
template <class T, class F>
void ForEachLive(const std::vector<Ref<T>>& refs, F&& call) {
    for (const Ref<T>& ref : refs)
        if (T* object = ref.Get()) call(*object);
}
template <class T, class F>
void ForEachLive(const RefArray<T>& refs, F&& call) {
    refs.ForEachLive(call);
}

}  // namespace tw
