#include "audio/HapticItem.h"

#include <nlohmann/json.hpp>

#include "platform/reflect/FieldCodec.h"

bool tw::FieldCodec<HapticItem, void>::Read(const nlohmann::json& v, HapticItem& out, ReadContext& ctx) {
    if (!v.is_object())
        return ctx.Fail("expected a haptic item {\"Name\": ..., \"HapticClip\": {...}}"), false;
    HapticItem item;
    if (v.contains("Name") && !FieldCodec<std::string>::Read(v["Name"], item.Name, ctx)) return false;
    item.HapticClip.Name = item.Name;
    if (v.contains("HapticClip")) {
        const auto& clip = v["HapticClip"];
        if (!clip.is_object()) return ctx.Fail("\"HapticClip\" must be an object with \"segments\""), false;
        if (clip.contains("segments")) {
            const auto& segs = clip["segments"];
            if (!segs.is_array())
                return ctx.Fail("\"segments\" must be a list of [seconds, low, high]"), false;
            for (const auto& s : segs) {
                if (!s.is_array() || s.size() != 3 || !s[0].is_number() || !s[1].is_number() ||
                    !s[2].is_number())
                    return ctx.Fail("each haptic segment is [seconds, low, high]: " + s.dump()), false;
                if (s[0].get<float>() < 0.0f)
                    return ctx.Fail("a haptic segment cannot last less than 0 s"), false;
                item.HapticClip.Segments.push_back({s[0].get<float>(), s[1].get<float>(), s[2].get<float>()});
            }
        }
    }
    out = std::move(item);
    return true;
}
