#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace tw {

// A multicast callback list. Subscriptions are keyed by their owner (and, for member functions, by the
// method), so an owner removes exactly what it added. A handler may subscribe or unsubscribe anything,
// itself included, while the event is being raised: handlers removed during a raise are not called,
// handlers added during a raise are called from the next raise on.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        subs_.push_back({owner, KeyOf(method), [owner, method](Args... a) { (owner->*method)(a...); }, true});
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        RemoveLast(owner, KeyOf(method));
    }
    // A free-form handler; remove it with UnsubscribeAll(owner).
    void Subscribe(const void* owner, Handler handler) {
        subs_.push_back({owner, MethodKey{}, std::move(handler), true});
    }
    void UnsubscribeAll(const void* owner) {
        for (auto& s : subs_)
            if (s.owner == owner) s.live = false;
        Compact();
    }

    // Calls every live handler in subscription order. Allocates nothing.
    void Raise(Args... args) const {
        const size_t count = subs_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i)
            if (subs_[i].live) subs_[i].fn(args...);
        --depth_;
        Compact();
    }

    bool HasSubscribers() const {
        for (const auto& s : subs_)
            if (s.live) return true;
        return false;
    }
    size_t SubscriberCount() const {
        size_t n = 0;
        for (const auto& s : subs_) n += s.live ? 1 : 0;
        return n;
    }

private:
    using MethodKey = std::array<unsigned char, 16>;
    struct Sub {
        const void* owner;
        MethodKey key;
        Handler fn;
        bool live;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void RemoveLast(const void* owner, const MethodKey& key) {
        for (size_t i = subs_.size(); i-- > 0;) {
            if (subs_[i].live && subs_[i].owner == owner && subs_[i].key == key) {
                subs_[i].live = false;
                break;
            }
        }
        Compact();
    }
    void Compact() const {
        if (depth_ != 0) return;
        std::erase_if(subs_, [](const Sub& s) { return !s.live; });
    }

    mutable std::vector<Sub> subs_;
    mutable int depth_ = 0;
};

}  // namespace tw
