/*
 * Stores, samples and reads colour gradients. Every way of setting keys ends in SetKeys, where
 * Store clamps and sorts each list; Evaluate relies on that order when Sample searches the keys.
 * Colour and alpha go through the same templates but stay separate lists with their own counts.
 * The scene-file reader is stricter than SetKeys: it rejects too many keys or times outside 0..1
 * instead of adjusting them.
 */
#include "platform/anim/Gradient.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Mathf.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/reflect/JsonNumbers.h"
#include "platform/reflect/ReadContext.h"

namespace tw {

namespace {

// Copies up to N keys into the inline array and returns how many are in use. Slots past that count
// keep whatever they held before, so readers must go through the count.
template <class Key, size_t N>
size_t Store(std::span<const Key> given, std::array<Key, N>& keys, const char* kind) {
    if (given.size() > N)
        Log::Warning(
            Format("A gradient holds at most {0} {1} keys; {2} were given, the last {3} are dropped.", N,
                   kind, given.size(), given.size() - N));
    const size_t n = std::min(given.size(), N);
    std::copy_n(given.begin(), n, keys.begin());
    for (size_t i = 0; i < n; ++i)
        keys[i].time = Mathf::Clamp01(keys[i].time);
    // Sorting comes after clamping because clamping can make times equal. The stable sort then
    // keeps such keys in the order given, which decides the one Sample finds first.
    std::stable_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    return n;
}

// The value of sorted keys at `t`, shared by the colour and the alpha channel.
template <class Key, class Get>
auto Sample(std::span<const Key> keys, float t, GradientMode mode, Get get) {
    // Needs at least one key. Stops at the first key whose time is not below t, so the key before
    // it lies strictly earlier and the division below cannot be by zero, even with keys sharing a
    // time.
    size_t i = 0;
    while (i < keys.size() && keys[i].time < t)
        ++i;
    if (i == keys.size()) return get(keys.back());
    if (i == 0 || mode == GradientMode::Fixed || keys[i].time == t) return get(keys[i]);
    const Key& k0 = keys[i - 1];
    const Key& k1 = keys[i];
    // With keys at 0.2 and 0.6 and t = 0.3, the fraction is 0.1 / 0.4 = 0.25. In Fixed mode the
    // same t has already returned the value of the key at 0.6.
    return Mathf::LerpUnclamped(get(k0), get(k1), (t - k0.time) / (k1.time - k0.time));
}

}  // namespace

Gradient::Gradient() {
    const GradientColorKey white[] = {{Color::White, 0.0f}, {Color::White, 1.0f}};
    const GradientAlphaKey opaque[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    SetKeys(white, opaque);
}

Gradient::Gradient(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
    SetKeys(colorKeys, alphaKeys);
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys,
                       std::span<const GradientAlphaKey> alphaKeys) {
    colorCount_ = Store(colorKeys, colorKeys_, "colour");
    alphaCount_ = Store(alphaKeys, alphaKeys_, "alpha");
}

Color Gradient::Evaluate(float time) const {
    // Clamp01 lets NaN through, so NaN is replaced by 0 first.
    const float t = Mathf::Clamp01(std::isnan(time) ? 0.0f : time);
    Color c = Color::White;
    if (colorCount_ > 0) {
        const auto rgb = [](const GradientColorKey& k) {
            return Color(k.color.r, k.color.g, k.color.b, 0.0f);
        };
        c = Sample(ColorKeys(), t, mode_, rgb);
    }
    c.a = alphaCount_ > 0 ? Sample(AlphaKeys(), t, mode_, [](const GradientAlphaKey& k) { return k.alpha; })
                          : 1.0f;
    return c;
}

// Compares the used keys only; leftovers in the unused slots do not count.
bool Gradient::operator==(const Gradient& o) const {
    return mode_ == o.mode_ && std::ranges::equal(ColorKeys(), o.ColorKeys()) &&
           std::ranges::equal(AlphaKeys(), o.AlphaKeys());
}

namespace {

// Reads [[time, x], ...] into keys; `readValue` fills the value part of one key.
template <class Key, class ReadValue>
bool ReadKeys(const nlohmann::json& list, const char* name, const char* shape, std::vector<Key>& out,
              ReadContext& ctx, ReadValue readValue) {
    if (!list.is_array()) return ctx.Fail(std::string("\"") + name + "\" is a list of " + shape), false;
    if (list.size() > Gradient::kMaxKeys)
        return ctx.Fail(std::string("a gradient holds at most 8 ") + name + "; found " +
                        std::to_string(list.size())),
               false;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& k = list[i];
        const std::string where = std::string(name) + " " + std::to_string(i) + ": ";
        float time = 0.0f;
        if (!k.is_array() || k.size() != 2 || !ReadJsonNumber(k[0], time))
            return ctx.Fail(where + "expected " + shape), false;
        // The key index in `where` counts from 0.
        if (time < 0.0f || time > 1.0f) return ctx.Fail(where + "the time must lie within 0..1"), false;
        Key key;
        key.time = time;
        if (!readValue(k[1], key, where)) return false;
        out.push_back(key);
    }
    return true;
}

}  // namespace

bool FieldCodec<Gradient, void>::Read(const nlohmann::json& v, Gradient& out, ReadContext& ctx) {
    if (!v.is_object())
        return ctx.Fail(
                   "expected a gradient {\"colorKeys\": [[time, \"#rrggbb\"], ...], \"alphaKeys\": [[time, "
                   "alpha], ...], \"mode\": \"blend\" or \"fixed\"}"),
               false;
    for (const auto& [name, value] : v.items())
        if (name != "colorKeys" && name != "alphaKeys" && name != "mode")
            return ctx.Fail("unknown gradient entry \"" + name +
                            "\"; expected \"colorKeys\", \"alphaKeys\" or \"mode\""),
                   false;

    // A part that is present but empty, such as "colorKeys": [], clears its defaults; Evaluate
    // then falls back to white or opaque by itself.
    Gradient read;  // white and opaque where a part is left out
    std::vector<GradientColorKey> colours(read.ColorKeys().begin(), read.ColorKeys().end());
    std::vector<GradientAlphaKey> alphas(read.AlphaKeys().begin(), read.AlphaKeys().end());
    if (v.contains("colorKeys")) {
        colours.clear();
        const auto colour = [&](const nlohmann::json& c, GradientColorKey& key, const std::string&) {
            return FieldCodec<Color, void>::Read(c, key.color, ctx);
        };
        if (!ReadKeys(v["colorKeys"], "colorKeys", "[time, \"#rrggbb\"]", colours, ctx, colour)) return false;
    }
    if (v.contains("alphaKeys")) {
        alphas.clear();
        const auto alpha = [&](const nlohmann::json& a, GradientAlphaKey& key, const std::string& where) {
            if (!ReadJsonNumber(a, key.alpha))
                return ctx.Fail(where + "expected [time, alpha] with alpha a number 0..1"), false;
            return true;
        };
        if (!ReadKeys(v["alphaKeys"], "alphaKeys", "[time, alpha]", alphas, ctx, alpha)) return false;
    }
    GradientMode mode = GradientMode::Blend;
    if (v.contains("mode")) {
        const nlohmann::json& m = v["mode"];
        // A value that is not a string equals neither word and ends in the error below.
        if (m == "blend")
            mode = GradientMode::Blend;
        else if (m == "fixed")
            mode = GradientMode::Fixed;
        else
            return ctx.Fail("a gradient's \"mode\" is \"blend\" or \"fixed\""), false;
    }
    // The constructor sorts, so the file may list keys in any order. `out` is assigned only here,
    // after every part has been read.
    out = Gradient(colours, alphas, mode);
    return true;
}

}  // namespace tw
