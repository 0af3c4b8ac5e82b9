/*
 * Puts counting versions of the C allocation functions and of global operator new and delete in
 * the place of the usual ones, with glibc's own entry points doing the work. A C++ allocation
 * raises both counters: New or NewAligned raises its own, then the std::malloc or
 * std::aligned_alloc it calls lands in the replacements below and raises the total. Frees are not
 * counted, so a caller measures by subtracting two readings.
 */
#include "support/alloc/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C allocator itself is replaced (glibc allows it and keeps its own under the __libc_ names), so that
// every heap allocation is seen: operator new (which calls malloc) and C code such as Bullet's aligned
// allocator alike.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
// Constant-initialised, so they are ready for a malloc that comes before dynamic initialisers run.
// Relaxed order is enough: no other data is published through them.
std::atomic<uint64_t> g_allocations{0}, g_newAllocations{0};
void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void* New(std::size_t size) {
    g_newAllocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must not return null even for size 0, while malloc(0) may, so 0 asks for 1
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* NewAligned(std::size_t size, std::align_val_t align) {
    g_newAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc wants: 20 bytes at 16
    // become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

uint64_t tw::test::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
uint64_t tw::test::NewAllocationCount() {
    return g_newAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return New(size);
}
void* operator new[](std::size_t size) {
    return New(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return NewAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return NewAligned(size, align);
}
// glibc's free takes memory from memalign as well, so the aligned and sized forms below can ignore
// their extra arguments.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

extern "C" {
void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    // Counts one per call, whether the block moves or stays.
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Count();
    // Errors are returned, not put in errno. An alignment of 24 is refused, since 24 & 23 is 16.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    void* p = __libc_memalign(alignment, size);
    // Null for size 0 is no failure.
    if (!p && size) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
