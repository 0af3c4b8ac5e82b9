#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tw {

// A running 64-bit hash of everything a frame would draw (matrices, colours, vertices), so that a frame
// identical to the last one drawn can be skipped. Hashes about 8 bytes a cycle; not for security.
// Positions and matrices go in through AddFloats, which drops the lowest 10 bits of each float's 23-bit
// mantissa (a relative change under about 1e-4, a quarter of a pixel on a 1920-pixel screen): an eased
// camera creeping towards its target in ever smaller steps then stops changing the signature, instead of
// keeping a still picture drawn for seconds. Values under 1e-4 count as zero: a rotation easing back to
// level leaves entries that shrink towards zero by the same fraction each frame, which no relative cut
// ever stops.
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
    // A value made of floats only (glm vectors and matrices, float).
    template <class T>
    void AddFloats(const T& value) {
        static_assert(sizeof(T) % sizeof(float) == 0 && std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); i += sizeof(float)) {
            float v;
            std::memcpy(&v, p + i, sizeof v);
            uint32_t bits = 0;
            if (!(std::fabs(v) < 1e-4f)) std::memcpy(&bits, &v, sizeof bits);
            Mix(bits & ~0x3FFu);
        }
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
