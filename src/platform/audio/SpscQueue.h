#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <new>

namespace tw {

// A bounded single-producer single-consumer ring: one thread pushes, one other thread pops, neither waits
// nor allocates. Capacity must be a power of two; one slot is never used.
template <class T, size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    bool TryPush(const T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t next = (head + 1) & (Capacity - 1);
        if (next == tail_.load(std::memory_order_acquire)) return false;
        items_[head] = item;
        head_.store(next, std::memory_order_release);
        return true;
    }
    bool TryPop(T& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail];
        tail_.store((tail + 1) & (Capacity - 1), std::memory_order_release);
        return true;
    }
    // Free slots as the producer sees them (exact for the producer, a lower bound otherwise).
    size_t FreeSlots() const {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t tail = tail_.load(std::memory_order_acquire);
        return (tail - head - 1) & (Capacity - 1);
    }

private:
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
    alignas(64) std::array<T, Capacity> items_{};
};

}  // namespace tw
