#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationCurve.h"

namespace tw {

// What one track of a clip keys.
enum class ClipProperty : uint8_t {
    PositionX,
    PositionY,
    PositionZ,  // local position, metres
    RotationX,
    RotationY,
    RotationZ,  // local rotation as Euler degrees (z, then x, then y, as in scene files)
    ScaleX,
    ScaleY,
    ScaleZ,             // local scale
    Active,             // the node's active flag: on at 0.5 and above, keyed as steps
    ComponentProperty,  // a component's published property or reflected number field
};

struct ClipTrack {
    // The keyed node, as a path below the animated node ("Hand", "Body/Light"); empty: the node itself.
    std::string Path;
    // For component properties: the registered component type on that node; empty for node properties.
    std::string Component;
    // As authored: "position.x", "rotation.z", "scale.y", "active", or the component's property name.
    std::string Property;
    ClipProperty Kind = ClipProperty::PositionX;
    AnimationCurve Curve;
};

// A call, at a time of the clip, of a method registered by name on the animated node's components.
struct ClipEvent {
    float Time = 0.0f;  // seconds into the clip
    std::string Function;
    nlohmann::json Argument;  // null, a number or a string
};

// Keyed properties and events over a stretch of time. Plain data, shared by every animator that plays
// it; an animator binds the tracks to its own nodes.
struct AnimationClip {
    static constexpr const char* AssetKind = "AnimationClip";

    std::string Name;
    std::string SourcePath;  // for messages: the file, or "file#field" for a clip written inline
    float Length = 0.0f;     // seconds
    bool Loop = false;
    std::vector<ClipTrack> Tracks;
    std::vector<ClipEvent> Events;  // sorted by time; authored order among equal times

    // Sorts the events and, when no length was given (negative), takes the latest key or event time.
    void Finish(float authoredLength = -1.0f);
};

}  // namespace tw
