#pragma once
#include <cstdint>
#include <span>

#include "platform/reflect/FieldCodec.h"

namespace tw {

// How AddForce/AddTorque apply a vector: force (N, over the coming step), acceleration (m/s², mass
// ignored), impulse (N·s, at once) or velocity change (m/s, at once, mass ignored).
enum class ForceMode : uint8_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Collision detection of a body. Discrete tests at each step's end pose only; the continuous modes sweep
// a sphere along the step's motion so that a small fast ball cannot pass through a thin wall.
// ContinuousSpeculative is served by the same sweep (Bullet has no speculative contacts).
enum class CollisionDetection : uint8_t {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

inline constexpr EnumName<ForceMode> kForceModeNames[] = {{ForceMode::Force, "Force"},
                                                          {ForceMode::Impulse, "Impulse"},
                                                          {ForceMode::VelocityChange, "VelocityChange"},
                                                          {ForceMode::Acceleration, "Acceleration"}};
constexpr std::span<const EnumName<ForceMode>> EnumNamesOf(ForceMode) {
    return kForceModeNames;
}

inline constexpr EnumName<CollisionDetection> kCollisionDetectionNames[] = {
    {CollisionDetection::Discrete, "Discrete"},
    {CollisionDetection::Continuous, "Continuous"},
    {CollisionDetection::ContinuousDynamic, "ContinuousDynamic"},
    {CollisionDetection::ContinuousSpeculative, "ContinuousSpeculative"}};
constexpr std::span<const EnumName<CollisionDetection>> EnumNamesOf(CollisionDetection) {
    return kCollisionDetectionNames;
}

// One bit per layer: bit n is layer n.
using LayerMask = uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

}  // namespace tw
