#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tw {

class ReadContext;

// One key of an AnimationCurve. Tangents are slopes (value per unit of time) on each side of the key; an
// infinite tangent makes the segment beside it a step that holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

// A keyframed ease curve, evaluated as a game engine's animation curve: cubic Hermite between neighbouring
// keys (the left key's out tangent and the right key's in tangent, scaled by the gap), the first and last
// values held outside the keys, 0 when there are no keys. Keys stay sorted by time; keys may share a time,
// which makes a jump there. Evaluation costs a binary search and allocates nothing.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // From (t0, v0) to (t1, v1) in a straight line.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends: smoothstep.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }
    // Ignores the tangents: the value of the last key at or before `time` (the first key's before it), for
    // discrete properties such as an active flag.
    float EvaluateStep(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    size_t Length() const { return keys_.size(); }
    const Keyframe& operator[](size_t index) const { return keys_[index]; }
    void SetKeys(std::vector<Keyframe> keys);
    // Inserts in time order (after keys of the same time); returns the new key's index.
    size_t AddKey(const Keyframe& key);
    // Replaces key `index` and returns where it lands in time order.
    size_t MoveKey(size_t index, const Keyframe& key);
    void RemoveKey(size_t index);

    bool operator==(const AnimationCurve&) const = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

template <class T, class Enable>
struct FieldCodec;

// In scene files: "linear" or "easeInOut" (0..1 to 0..1), or {"keys": [[time, value, inTangent,
// outTangent], ...]} with the tangents optional (0) and "inf" / "-inf" allowed for steps.
template <>
struct FieldCodec<AnimationCurve, void> {
    static constexpr const char* Name = "curve";
    static bool Read(const nlohmann::json& v, AnimationCurve& out, ReadContext& ctx);
};

}  // namespace tw
