#pragma once
#include <cstddef>
#include <cstdint>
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

}  // namespace tw
