#pragma once

namespace tw {

// For a service the game reaches through a static Current(): the most recently created instance of T that
// still exists, or null. An instance destroyed while it is current hands the place back to the one that
// was current before it.
//     class StoreReview : public PlatformService, public CurrentInstance<StoreReview> { ... };
template <class T>
class CurrentInstance {
public:
    static T* Current() { return current_ ? static_cast<T*>(current_) : nullptr; }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    CurrentInstance() : previous_(current_) { current_ = this; }
    ~CurrentInstance() {
        if (current_ == this) current_ = previous_;
    }

private:
    static inline CurrentInstance* current_ = nullptr;
    CurrentInstance* previous_;
};

}  // namespace tw
