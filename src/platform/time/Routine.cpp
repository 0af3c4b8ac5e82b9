#include "platform/time/Routine.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TW_POISON(p, n) static_cast<void>(0)
#define TW_UNPOISON(p, n) static_cast<void>(0)
#endif

namespace tw {

namespace {
// Coroutine frames are recycled by size class, so that sequences started again and again (a fade per
// tap, a child per loop turn) stop allocating once the game has warmed up. Freed frames stay poisoned
// under the address sanitizer, so a use after stop is still caught.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kMaxPooled = 4096;
constexpr std::size_t kClasses = kMaxPooled / kGrain;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    FreeFrame* heads[kClasses] = {};
    ~FramePool() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeFrame* f = heads[c]) {
                TW_UNPOISON(f, (c + 1) * kGrain);
                heads[c] = f->next;
                ::operator delete(f);
            }
    }
};

thread_local FramePool g_pool;

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > kMaxPooled) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeFrame* f = g_pool.heads[c]) {
        TW_UNPOISON(f, (c + 1) * kGrain);
        g_pool.heads[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_pool.heads[c];
    g_pool.heads[c] = f;
    TW_POISON(f, (c + 1) * kGrain);
}

}  // namespace tw
