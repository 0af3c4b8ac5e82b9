#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace tw {

// A multicast callback list, raised only when it has subscribers. Subscriptions are keyed by their owner
// (and, for member functions, by the method), so an owner removes exactly what it added; subscribing the
// same method twice calls it twice, and each Unsubscribe removes the latest of them. A handler may
// subscribe or unsubscribe anything, itself included, while the event is being raised: handlers removed
// during a raise are not called, handlers added during a raise are called from the next raise on.
// An owner that is a node or component is held by its generation-checked id: once it has been destroyed
// its handlers are skipped and dropped, never called on freed memory. The event itself must outlive its
// raises. Member-function subscriptions and raises allocate nothing (the list grows only when it must).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Sub s = MakeSub(owner);
        s.key = KeyOf(method);
        s.call = [](const Sub& sub, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, sub.key.data(), sizeof m);
            (static_cast<T*>(const_cast<void*>(sub.owner))->*m)(args...);
        };
        Add(std::move(s));
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        RemoveLast(owner, KeyOf(method));
    }
    // A free-form handler; remove it with UnsubscribeAll(owner).
    template <class T>
    void Subscribe(const T* owner, Handler handler) {
        Sub s = MakeSub(owner);
        s.fn = std::move(handler);
        s.call = [](const Sub& sub, Args... args) { sub.fn(args...); };
        Add(std::move(s));
    }
    // Removes every handler of `owner`.
    void UnsubscribeAll(const void* owner) {
        for (auto* list : {&subs_, &pending_})
            for (auto& s : *list)
                if (s.owner == owner) s.live = false;
        Compact();
    }

    // Calls every live handler in subscription order.
    void Raise(Args... args) const {
        const size_t count = subs_.size();
        RaiseScope scope{*this};
        for (size_t i = 0; i < count; ++i) {
            Sub& s = subs_[i];
            if (!s.live) continue;
            if (!OwnerAlive(s)) {
                s.live = false;
                continue;
            }
            s.call(s, args...);
        }
    }

    bool HasSubscribers() const { return SubscriberCount() != 0; }
    size_t SubscriberCount() const {
        size_t n = 0;
        for (const auto* list : {&subs_, &pending_})
            for (const auto& s : *list)
                n += s.live && OwnerAlive(s) ? 1 : 0;
        return n;
    }

private:
    using MethodKey = std::array<unsigned char, 16>;
    struct Sub {
        const void* owner = nullptr;
        ObjectId ownerId;  // checked when the owner is a registered node or component
        MethodKey key{};   // the member function's bits; zero for free-form handlers
        void (*call)(const Sub&, Args...) = nullptr;
        Handler fn;
        bool live = true;
    };

    // Keeps the list consistent when a handler throws.
    struct RaiseScope {
        const Event& event;
        explicit RaiseScope(const Event& e) : event(e) { ++event.depth_; }
        ~RaiseScope() {
            --event.depth_;
            event.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
    };

    template <class T>
    static Sub MakeSub(const T* owner) {
        Sub s;
        s.owner = owner;
        if constexpr (std::is_base_of_v<Object, T>)
            if (owner && owner->IsRegistered()) s.ownerId = owner->Id();
        return s;
    }
    static bool OwnerAlive(const Sub& s) { return s.ownerId.slot == 0 || ObjectRegistry::Lookup(s.ownerId); }

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void Add(Sub s) {
        // During a raise the list being walked must not move: new handlers wait in `pending_`.
        (depth_ == 0 ? subs_ : pending_).push_back(std::move(s));
    }
    void RemoveLast(const void* owner, const MethodKey& key) {
        for (auto* list : {&pending_, &subs_})
            for (size_t i = list->size(); i-- > 0;) {
                Sub& s = (*list)[i];
                if (s.live && s.owner == owner && s.key == key && !s.fn) {
                    s.live = false;
                    Compact();
                    return;
                }
            }
    }
    void Compact() const {
        if (depth_ != 0) return;
        std::erase_if(subs_, [](const Sub& s) { return !s.live; });
        for (auto& s : pending_)
            if (s.live) subs_.push_back(std::move(s));
        pending_.clear();
    }

    mutable std::vector<Sub> subs_;
    mutable std::vector<Sub> pending_;
    mutable int depth_ = 0;
};

}  // namespace tw
