#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator statistics (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace tw::test {

// Bytes the process holds on the heap right now, whoever allocated them (the game, Bullet, FluidSynth,
// the C library): for leak and growth checks over many runs, not for exact accounting.
inline size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;  // chunks in use, and the large ones mapped on their own
#endif
}

}  // namespace tw::test
