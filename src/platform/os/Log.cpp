#include "platform/os/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/os/LogPlace.h"

namespace tw {
namespace {

// Whether a stream should get colour: a terminal, unless the user opted out (NO_COLOR, TERM=dumb).
bool WantsColour(std::FILE* stream) {
    if (!stream || isatty(fileno(stream)) == 0) return false;
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour && *noColour) return false;
    const char* term = std::getenv("TERM");
    return !(term && std::string_view(term) == "dumb");
}

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool console = true;
    std::FILE* stream = stderr;
    bool colour = WantsColour(stderr);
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
    {"red", "\x1b[31m"},          {"green", "\x1b[32m"},        {"yellow", "\x1b[33m"},
    {"blue", "\x1b[34m"},         {"magenta", "\x1b[35m"},      {"cyan", "\x1b[36m"},
    {"white", "\x1b[37m"},        {"black", "\x1b[30m"},        {"grey", "\x1b[90m"},
    {"gray", "\x1b[90m"},         {"lime", "\x1b[92m"},         {"aqua", "\x1b[96m"},
    {"orange", "\x1b[38;5;208m"}, {"purple", "\x1b[38;5;129m"}, {"brown", "\x1b[38;5;130m"},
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

// Only these tags are markup; anything else in angle brackets ("List<int>", "<none>") is text.
bool IsMarkup(std::string_view inner) {
    static constexpr std::string_view simple[] = {"b", "/b", "i", "/i", "/color", "/size"};
    if (std::find(std::begin(simple), std::end(simple), inner) != std::end(simple)) return true;
    return (inner.starts_with("color=") && inner.size() > 6) ||
           (inner.starts_with("size=") && inner.size() > 5);
}

std::string_view AnsiColour(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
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
    bool styled = false;
    auto tag = [&](std::string_view inner) {
        if (!IsMarkup(inner)) return false;
        std::string_view code;
        if (inner == "b")
            code = "\x1b[1m";
        else if (inner == "/b")
            code = "\x1b[22m";
        else if (inner == "i")
            code = "\x1b[3m";
        else if (inner == "/i")
            code = "\x1b[23m";
        if (!code.empty()) {
            out += code;
        } else if (inner.starts_with("color=")) {
            colours.push_back(AnsiColour(inner.substr(6)));
            out += colours.back().empty() ? "\x1b[39m" : colours.back();
        } else if (inner == "/color") {
            if (!colours.empty()) colours.pop_back();
            out += "\x1b[39m";
            if (!colours.empty()) out += colours.back();
        } else {
            return true;  // <size=..>: no terminal equivalent
        }
        styled = true;
        return true;
    };
    Scan(text, tag, [&](char c) { out += c; });
    if (styled) out += "\x1b[0m";  // an unclosed tag must not colour the next line
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    static constexpr const char* prefix[] = {"", "warning: ", "error: "};
    const char* p = prefix[static_cast<int>(level)];
    const std::string place = LogPlace::Current();  // before the lock: describing may read the scene
    const std::string at = place.empty() ? std::string() : " (" + place + ")";
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures)
        c->lines_.push_back({level, std::string(text), place});
    if (s.file.is_open()) {
        s.file << p << StripMarkup(text) << at << '\n';
        s.file.flush();  // the line survives a crash that follows it
    }
    if (s.console && s.stream) {
        const std::string line = s.colour ? ToAnsi(text) : StripMarkup(text);
        std::fprintf(s.stream, "%s%s%s\n", p, line.c_str(), at.c_str());
    }
}

bool Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::unique_lock lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (std::filesystem::is_regular_file(path, ec)) {
        std::filesystem::path previous = path;
        previous.replace_filename(path.stem().string() + "-prev" + path.extension().string());
        std::filesystem::rename(path, previous, ec);
    }
    if (!std::filesystem::is_directory(path, ec)) s.file.open(path, std::ios::out | std::ios::trunc);
    if (s.file.is_open()) return true;
    lock.unlock();
    Warning("Cannot write the log file " + path.string() + "; logging to the console only.");
    return false;
}

void Log::SetConsole(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

void Log::SetConsoleStream(std::FILE* stream) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stream = stream;
    s.colour = WantsColour(stream);
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.text == text; }));
}
size_t LogCapture::CountContaining(std::string_view part) const {
    return static_cast<size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](auto& l) { return l.text.find(part) != std::string::npos; }));
}
size_t LogCapture::CountLevel(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.level == level; }));
}

}  // namespace tw
