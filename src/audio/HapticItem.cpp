/*
 * Decodes one haptic item from scene JSON, checking it from the outside in and stopping at the
 * first fault with a message in the read context. The result is built in a local item and moved to
 * the caller's object at the very end, so a failed read leaves that object untouched. Missing keys
 * are accepted and leave their parts empty.
 */
#include "audio/HapticItem.h"

#include <nlohmann/json.hpp>

#include "platform/reflect/FieldCodec.h"
#include "platform/reflect/JsonNumbers.h"

bool tw::FieldCodec<HapticItem, void>::Read(const nlohmann::json& v, HapticItem& out, ReadContext& ctx) {
    if (!v.is_object())
        return ctx.Fail("expected a haptic item {\"Name\": ..., \"HapticClip\": {...}}"), false;
    HapticItem item;
    if (v.contains("Name") && !FieldCodec<std::string>::Read(v["Name"], item.Name, ctx)) return false;
    // The clip takes the item's name; a "Name" inside "HapticClip" is not read.
    item.HapticClip.Name = item.Name;
    if (v.contains("HapticClip")) {
        const auto& clip = v["HapticClip"];
        if (!clip.is_object()) return ctx.Fail("\"HapticClip\" must be an object with \"segments\""), false;
        if (clip.contains("segments")) {
            const auto& segs = clip["segments"];
            if (!segs.is_array())
                return ctx.Fail("\"segments\" must be a list of [seconds, low, high]"), false;
            for (const auto& s : segs) {
                float seconds = 0.0f, low = 0.0f, high = 0.0f;
                // The size test comes before the indexing, so [0.2, 0.5] fails here, while [0.2,
                // 0.5, 1] becomes a segment of 0.2 s.
                if (!s.is_array() || s.size() != 3 || !tw::ReadJsonNumber(s[0], seconds) ||
                    !tw::ReadJsonNumber(s[1], low) || !tw::ReadJsonNumber(s[2], high))
                    return ctx.Fail("each haptic segment is [seconds, low, high]: " + s.dump()), false;
                if (seconds < 0.0f) return ctx.Fail("a haptic segment cannot last less than 0 s"), false;
                item.HapticClip.Segments.push_back({seconds, low, high});
            }
        }
    }
    out = std::move(item);
    return true;
}
