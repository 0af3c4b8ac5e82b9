#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tw {

// A running 64-bit hash of everything a frame would draw (matrices, colours, vertices), so that a frame
// identical to the last one drawn can be skipped. Hashes about 8 bytes a cycle; not for security.
class FrameSignature {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));
    }
    uint64_t Value() const { return h_; }

private:
    void Mix(uint64_t w) {
        h_ ^= w * 0x9E3779B97F4A7C15ull;
        h_ = (h_ << 27 | h_ >> 37) * 0xC2B2AE3D27D4EB4Full;
    }
    uint64_t h_ = 0x243F6A8885A308D3ull;
};

}  // namespace tw
