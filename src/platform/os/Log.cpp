#include "platform/os/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace tw {
namespace {

struct LogState {
    std::ofstream file;
    bool console = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

struct Colour {
    std::string_view name;
    std::string_view ansi;
};
constexpr Colour kColours[] = {
    {"red", "\x1b[31m"},    {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
    {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"}, {"white", "\x1b[37m"},  {"orange", "\x1b[38;5;208m"},
    {"grey", "\x1b[90m"},   {"black", "\x1b[30m"},
};

// Walks the text, calling `tag` for each recognised markup tag and `plain` for everything else.
template <class Tag, class Plain>
void Scan(std::string_view text, Tag tag, Plain plain) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view inner = text.substr(i + 1, close - i - 1);
                if (tag(inner)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        plain(text[i]);
        ++i;
    }
}

bool IsMarkup(std::string_view inner) {
    static constexpr std::string_view simple[] = {"b", "/b", "i", "/i", "/color", "/size"};
    if (std::find(std::begin(simple), std::end(simple), inner) != std::end(simple)) return true;
    return inner.starts_with("color=") || inner.starts_with("size=");
}

std::string_view AnsiColour(std::string_view value) {
    for (const auto& c : kColours)
        if (c.name == value) return c.ansi;
    return "";
}

}  // namespace

std::string Log::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Scan(text, IsMarkup, [&](char c) { out += c; });
    return out;
}

std::string Log::ToAnsi(std::string_view text) {
    std::string out;
    std::vector<std::string_view> colours;  // so a closing tag restores the enclosing colour
    auto tag = [&](std::string_view inner) {
        if (!IsMarkup(inner)) return false;
        if (inner == "b") out += "\x1b[1m";
        else if (inner == "/b") out += "\x1b[22m";
        else if (inner == "i") out += "\x1b[3m";
        else if (inner == "/i") out += "\x1b[23m";
        else if (inner.starts_with("color=")) {
            colours.push_back(AnsiColour(inner.substr(6)));
            out += colours.back();
        } else if (inner == "/color") {
            if (!colours.empty()) colours.pop_back();
            out += "\x1b[39m";
            if (!colours.empty()) out += colours.back();
        }
        return true;
    };
    Scan(text, tag, [&](char c) { out += c; });
    if (out.size() != text.size()) out += "\x1b[0m";
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    static constexpr const char* prefix[] = {"", "warning: ", "error: "};
    const char* p = prefix[static_cast<int>(level)];
    if (s.file.is_open()) {
        s.file << p << StripMarkup(text) << '\n';
        s.file.flush();
    }
    if (s.console) {
        static const bool tty = isatty(STDERR_FILENO) != 0;
        std::string line = tty ? ToAnsi(text) : StripMarkup(text);
        std::fprintf(stderr, "%s%s\n", p, line.c_str());
    }
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetConsole(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() { std::erase(State().captures, this); }

size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.text == text; }));
}
size_t LogCapture::CountContaining(std::string_view part) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.text.find(part) != std::string::npos; }));
}
size_t LogCapture::CountLevel(LogLevel level) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.level == level; }));
}

}  // namespace tw
