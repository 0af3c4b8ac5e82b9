#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/Haptics.h"

namespace tw {
class ReadContext;
template <class T, class Enable>
struct FieldCodec;
}  // namespace tw

// A named authored haptic clip of the development library.
struct HapticItem {
    std::string Name;
    tw::HapticClip HapticClip;
};

// In scene files: {"Name": "thud", "HapticClip": {"segments": [[seconds, low, high], ...]}}, motor
// strengths 0..1.
template <>
struct tw::FieldCodec<HapticItem, void> {
    static constexpr const char* Name = "haptic item";
    static bool Read(const nlohmann::json& v, HapticItem& out, ReadContext& ctx);
};
