#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace tw {

// The one way a JSON number becomes a C++ number in every reader: false (out untouched) for a value of
// another type, a float beyond the target's range (1e308 into a float), or an integer beyond the target's
// range, so no conversion is ever undefined and no infinity reaches the physics or the mixer.
template <class F>
requires std::is_floating_point_v<F>
bool ReadJsonNumber(const nlohmann::json& v, F& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) return false;
    out = static_cast<F>(d);
    return true;
}

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) bool ReadJsonNumber(const nlohmann::json& v,
                                                                                I& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    const int64_t s = v.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
        if (s < 0 || static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            return false;
    } else {
        if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            s > static_cast<int64_t>(std::numeric_limits<I>::max()))
            return false;
    }
    out = static_cast<I>(s);
    return true;
}

// Within [min, max] as well.
template <class N>
bool ReadJsonNumber(const nlohmann::json& v, N& out, N min, N max) {
    N value{};
    if (!ReadJsonNumber(v, value) || !(value >= min && value <= max)) return false;
    out = value;
    return true;
}

}  // namespace tw
