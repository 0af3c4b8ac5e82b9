/*
 * Hands out ids from a table of slots and takes them back when objects die, chaining freed slots
 * into a list that is reused last in, first out.
 */
#include "platform/scene/Object.h"

#include "platform/os/Assert.h"

namespace tw {

// Starts with slot 0 occupied, which lets 0 mark the end of the free list.
std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_(1);
uint32_t ObjectRegistry::freeHead_ = 0;
size_t ObjectRegistry::live_ = 0;

Object::~Object() {
    if (IsRegistered()) ObjectRegistry::Unregister(*this);
}

void ObjectRegistry::Register(Object& object) {
    TW_ASSERT(!object.IsRegistered());
    uint32_t slot = freeHead_;
    if (slot != 0) {
        freeHead_ = slots_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = &object;
    object.id_ = {slot, slots_[slot].generation};
    ++live_;
}

void ObjectRegistry::Unregister(Object& object) {
    if (!object.IsRegistered()) return;
    Slot& s = slots_[object.id_.slot];
    TW_ASSERT(s.object == &object);
    s.object = nullptr;
    // Makes old ids stale: after slot 3 at generation 1 is freed, its next object gets generation
    // 2. Zero is skipped on wrap-around because empty ids carry it.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = object.id_.slot;
    object.id_ = {};
    --live_;
}

}  // namespace tw
