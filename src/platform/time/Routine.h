#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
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
// which resumes at the end of the current frame (after rendering), and a child Routine, whose parent
// resumes the moment the child finishes.
struct Seconds {
    float seconds;  // game time (frame times summed), not wall time
};
struct NextFrame {};
struct EndOfFrame {};
// Checked once per frame, after the frame updates; `condition` is any callable returning bool. It is kept
// in the sequence's own frame while waiting, so waiting on it allocates nothing.
template <class Condition>
struct Until {
    Condition condition;
};
template <class Condition>
Until(Condition) -> Until<Condition>;

// A timed sequence: a C++20 coroutine that co_awaits Seconds, NextFrame, EndOfFrame, Until or another
// Routine (which then runs as a child; the parent resumes when it has finished, and an exception thrown
// in the child comes out of the parent's co_await). Start it through Component::StartCoroutine or
// Scheduler::Start; it then belongs to its owner and stops with it. Coroutine frames are recycled, so
// starting sequences of the sizes seen before allocates nothing.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t entry = 0;
        WaitKind wait = WaitKind::None;
        bool suspendedInEndPass = false;
        uint64_t suspendFrame = 0;
        double resumeAt = 0.0;
        // The Until condition, which lives in its awaiter inside this coroutine's frame.
        void* condition = nullptr;
        bool (*test)(void* condition) = nullptr;
        // Thrown by this sequence's body (reported when it ends), and thrown while it waited (by its
        // child or its condition; rethrown into the body when it resumes).
        std::exception_ptr exception;
        std::exception_ptr pendingException;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct Awaiter {
            promise_type* promise;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const {
                if (promise->pendingException)
                    std::rethrow_exception(std::exchange(promise->pendingException, {}));
            }
        };
        template <class Condition>
        struct UntilAwaiter {
            Condition condition;
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {
                promise->condition = &condition;
                promise->test = [](void* c) { return static_cast<bool>((*static_cast<Condition*>(c))()); };
            }
            void await_resume() const {
                promise->condition = nullptr;
                promise->test = nullptr;
                if (promise->pendingException)
                    std::rethrow_exception(std::exchange(promise->pendingException, {}));
            }
        };

        Awaiter await_transform(Seconds w);
        Awaiter await_transform(NextFrame w);
        Awaiter await_transform(EndOfFrame w);
        template <class Condition>
        UntilAwaiter<Condition> await_transform(Until<Condition> w) {
            BeginWait(WaitKind::Until);
            return {std::move(w.condition), this};
        }
        Awaiter await_transform(Routine child);

    private:
        void BeginWait(WaitKind kind);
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
