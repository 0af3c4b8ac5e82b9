/*
 * Stores keyframes in time order and samples them, either smoothly with cubic Hermite segments or
 * as steps. Constructors and SetKeys sort the keys, and AddKey inserts at the sorted place; the
 * binary searches in both evaluators rely on that order. The codec at the end builds a curve from
 * a JSON preset name or key list.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/os/Assert.h"
#include "platform/reflect/JsonNumbers.h"
#include "platform/reflect/ReadContext.h"

namespace tw {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    Sort();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 6) the slope is 3. Equal times would divide by zero, so they get a flat
    // slope.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return {Keyframe(t0, v0), Keyframe(t1, v1)};
}

// Times outside the keys hold the nearest end value. Between keys at (0, 0) and (2, 10) with zero
// tangents, time 0.5 gives s = 0.25 and h01 = 0.15625, so the result is 1.5625.
float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
    if (time >= keys_.back().time) return keys_.back().value;
    // k0.time <= time < k1.time, so the gap is positive.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierThan);
    // The two end checks above ensure that `right` is neither the first key nor past the last, so
    // both neighbours exist.
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // An infinite tangent on either side, of either sign, makes the segment a step that holds the
    // left value until the next key. It must be caught before the formula, where infinity times
    // zero would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float gap = k1.time - k0.time;
    const float s = (time - k0.time) / gap;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by the
    // gap.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * gap * k0.outTangent + h01 * k1.value + h11 * gap * k1.inTangent;
}

// Takes the last key at or before `time`, ignoring tangents. With value 1 at time 0 and value 0 at
// time 2, time 1.9 gives 1 and time 2 gives 0.
float AnimationCurve::EvaluateStep(float time) const {
    if (keys_.empty()) return 0.0f;
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierThan);
    return right == keys_.begin() ? keys_.front().value : (right - 1)->value;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

// A key whose time is already present goes after its equals. The returned index holds until the
// keys next change.
size_t AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    const auto index = at - keys_.begin();  // before the insert, which may move the keys
    keys_.insert(at, key);
    return static_cast<size_t>(index);
}

// The key may land at a new index, so callers must use the returned one: with times 0, 1 and 2,
// moving index 0 to time 1.5 returns 1.
size_t AnimationCurve::MoveKey(size_t index, const Keyframe& key) {
    RemoveKey(index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(size_t index) {
    TW_ASSERT(index < keys_.size());
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Stable, so keys at equal times keep the order they were given in, which decides the value from
// that time on.
void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

namespace {
// Infinite tangents are spelled as strings because JSON has no number for infinity.
bool ReadTangent(const nlohmann::json& v, float& out) {
    if (v.is_number()) return ReadJsonNumber(v, out);
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "inf" || s == "-inf") {
            out = (s == "inf" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
            return true;
        }
    }
    return false;
}
}  // namespace

// `out` is assigned only once the whole value has been accepted, so a failed read leaves the
// caller's curve as it was.
bool FieldCodec<AnimationCurve, void>::Read(const nlohmann::json& v, AnimationCurve& out, ReadContext& ctx) {
    constexpr const char* kExpected =
        "expected a curve: \"linear\", \"easeInOut\" or {\"keys\": [[time, value, inTangent, outTangent], "
        "...]}";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "linear")
            out = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        else if (s == "easeInOut")
            out = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        else
            return ctx.Fail(std::string(kExpected) + ", found \"" + s + "\""), false;
        return true;
    }
    if (!v.is_object() || !v.contains("keys")) return ctx.Fail(kExpected), false;
    for (const auto& [name, value] : v.items())
        if (name != "keys")
            return ctx.Fail("unknown curve entry \"" + name + "\"; a curve has only \"keys\""), false;
    const nlohmann::json& keys = v["keys"];
    if (!keys.is_array()) return ctx.Fail(kExpected), false;
    std::vector<Keyframe> read;
    read.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const nlohmann::json& k = keys[i];
        const std::string where = "curve key " + std::to_string(i) + ": ";
        float time = 0.0f, value = 0.0f;
        if (!k.is_array() || k.size() < 2 || k.size() > 4 || !ReadJsonNumber(k[0], time) ||
            !ReadJsonNumber(k[1], value))
            return ctx.Fail(where + "expected [time, value] or [time, value, inTangent, outTangent]"), false;
        // Tangents left out of the entry keep what this constructor gives them; a third element
        // alone sets only the incoming one.
        Keyframe key(time, value);
        if ((k.size() > 2 && !ReadTangent(k[2], key.inTangent)) ||
            (k.size() > 3 && !ReadTangent(k[3], key.outTangent)))
            return ctx.Fail(where + "a tangent is a number, \"inf\" or \"-inf\""), false;
        read.push_back(key);
    }
    // The constructor sorts, so keys may be listed in any order.
    out = AnimationCurve(std::move(read));
    return true;
}

}  // namespace tw
