#pragma once

namespace tw {

// For a service the game reaches through a static Current(): the most recently created instance of T that
// still exists, or null. The instances form a chain in order of creation, and one destroyed anywhere in it
// leaves the chain, so a later Current() never returns an instance that is gone.
//     class StoreReview : public PlatformService, public CurrentInstance<StoreReview> { ... };
template <class T>
class CurrentInstance {
public:
    static T* Current() { return current_ ? static_cast<T*>(current_) : nullptr; }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    CurrentInstance() : previous_(current_) {
        if (previous_) previous_->next_ = this;
        current_ = this;
    }
    ~CurrentInstance() {
        if (previous_) previous_->next_ = next_;
        if (next_) next_->previous_ = previous_;
        if (current_ == this) current_ = previous_;
    }

private:
    static inline CurrentInstance* current_ = nullptr;
    CurrentInstance* previous_;
    CurrentInstance* next_ = nullptr;
};

}  // namespace tw
