#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reflect/FieldCodec.h"

// One level's star times in milliseconds: a run strictly faster than a threshold earns its stars.
struct StarThreshold {
    int GoldThreshold = 36000;    // faster: 3 stars
    int SilverThreshold = 48000;  // faster: at least 2
    int BronzeThreshold = 90000;  // faster: at least 1

    // 3, 2, 1 or 0 stars for a run of `time` milliseconds; a time equal to a threshold earns the lower
    // rating.
    int Stars(int time) const {
        if (time < GoldThreshold) return 3;
        if (time < SilverThreshold) return 2;
        if (time < BronzeThreshold) return 1;
        return 0;
    }
};

// In scene files: {"GoldThreshold": 30000, "SilverThreshold": 45000, "BronzeThreshold": 80000}; a key left
// out keeps its default. null (in a list of thresholds) is an empty entry.
template <>
struct tw::FieldCodec<StarThreshold> {
    static constexpr const char* Name = "star threshold";
    static bool Read(const nlohmann::json& v, StarThreshold& out, ReadContext& ctx) {
        if (!v.is_object())
            return ctx.Fail(
                       "expected {\"GoldThreshold\": ms, \"SilverThreshold\": ms, \"BronzeThreshold\": ms}"),
                   false;
        StarThreshold t;
        for (const auto& [key, value] : v.items()) {
            int* field = key == "GoldThreshold"     ? &t.GoldThreshold
                         : key == "SilverThreshold" ? &t.SilverThreshold
                         : key == "BronzeThreshold" ? &t.BronzeThreshold
                                                    : nullptr;
            if (!field)
                return ctx.Fail("unknown key \"" + key +
                                "\" (known: \"GoldThreshold\", \"SilverThreshold\", \"BronzeThreshold\")"),
                       false;
            if (!FieldCodec<int>::Read(value, *field, ctx)) return false;
        }
        out = t;
        return true;
    }
};
