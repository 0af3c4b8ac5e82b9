#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tw {

class Scheduler;

// What a suspended timed sequence waits for.
enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, Until, Routine };

// Identifies a running timed sequence; stale handles are harmless (stopping one does nothing).
struct CoroutineHandle {
    uint32_t index = 0;
    uint32_t serial = 0;  // 0 = none
    explicit operator bool() const { return serial != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

// Waits. Each resumes no earlier than the frame after the one in which it suspended, except EndOfFrame,
// which resumes at the end of the current frame.
struct Seconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct Until {
    std::function<bool()> condition;
};

// A timed sequence: a C++20 coroutine that co_awaits Seconds, NextFrame, EndOfFrame, Until or another
// Routine (which then runs as a child; the parent resumes when it has finished). Start it through
// Component::StartCoroutine or Scheduler::Start; it then belongs to its owner and stops with it.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t entry = 0;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;
        uint64_t suspendFrame = 0;
        std::function<bool()> condition;
        CoroutineHandle child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(Seconds w);
        Awaiter await_transform(NextFrame w);
        Awaiter await_transform(EndOfFrame w);
        Awaiter await_transform(Until w);
        Awaiter await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

}  // namespace tw
