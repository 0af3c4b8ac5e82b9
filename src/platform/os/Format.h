#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace tw {

// Text of a value as the game's log lines show it: shortest round-trip form for floats, "True"/"False"
// for booleans, a char as the character itself.
inline void AppendValue(std::string& out, std::string_view v) {
    out.append(v);
}
inline void AppendValue(std::string& out, char v) {
    out.push_back(v);
}
inline void AppendValue(std::string& out, const char* v) {
    out.append(v ? v : "");
}
inline void AppendValue(std::string& out, const std::string& v) {
    out.append(v);
}
inline void AppendValue(std::string& out, bool v) {
    out.append(v ? "True" : "False");
}
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
         !std::is_same_v<T, char>) void AppendValue(std::string& out, T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Positional formatting of the log's fixed texts: "Aspect: {0}, DPI: {1}". A placeholder may repeat; one
// without a matching argument, and any other brace, stays as written.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::string pieces[sizeof...(Args) > 0 ? sizeof...(Args) : 1];
    size_t k = 0;
    ((AppendValue(pieces[k++], args)), ...);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                size_t index = 0;
                auto r = std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
                if (r.ec == std::errc{} && r.ptr == pattern.data() + close && index < sizeof...(Args)) {
                    out += pieces[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace tw
