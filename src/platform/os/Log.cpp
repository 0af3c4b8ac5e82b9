/*
 * Sends each log line to the registered captures, the log file and a console stream. Log::Write is
 * the centre: it takes the shared LogState under its mutex, stores the raw text in the captures,
 * then filters debug lines, strips markup for the file and turns it into terminal codes, or strips
 * it, for the console. Both conversions run on the same scanner, so they agree on what counts as a
 * tag. The setters change the same state under the same mutex, and a LogCapture receives lines
 * from its construction to its destruction.
 */
#include "platform/os/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/os/LogPlace.h"

namespace tw {
namespace {

// Whether a stream should get colour: a terminal, unless the user opted out (NO_COLOR, TERM=dumb).
bool WantsColour(std::FILE* stream) {
    // A pipe or a redirected file is not a terminal and gets plain text. A NO_COLOR that is set
    // but empty does not count as opting out.
    if (!stream || isatty(fileno(stream)) == 0) return false;
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour && *noColour) return false;
    const char* term = std::getenv("TERM");
    return !(term && std::string_view(term) == "dumb");
}

// Guarded by `mutex`. A `file` of -1 means no log file is open, and `fileBytes` reaching
// MaxFileBytes means the file takes no more lines.
struct LogState {
    std::mutex mutex;
    int file = -1;
    size_t fileBytes = 0;
    bool verbose = false;
    bool console = true;
    std::FILE* stream = stderr;
    bool colour = WantsColour(stderr);
    std::vector<LogCapture*> captures;
};

// Built on first use, so code that logs while other statics are still being initialised finds it
// ready.
LogState& State() {
    static LogState state;
    return state;
}

struct Colour {
    std::string_view name;
    std::string_view ansi;
};
// Searched in order for an exact, case-sensitive name. Orange, purple and brown use the 256-colour
// form because the basic codes have no such colours.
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
    // When `tag` declines, only the '<' is passed on as text and the scan resumes one character
    // later. In "<<b>" the first try sees "<b" and is declined, and the second finds the real tag
    // "b".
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
    // The size checks ask for at least one character after the '=', so "<color=>" stays as text.
    return (inner.starts_with("color=") && inner.size() > 6) ||
           (inner.starts_with("size=") && inner.size() > 5);
}

// Accepts the value with or without double quotes: "red" in quotes is cut to its inner three
// characters. An unknown colour gives an empty view, which ToAnsi turns into the terminal's
// default colour.
std::string_view AnsiColour(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    for (const auto& c : kColours)
        if (c.name == value) return c.ansi;
    return "";
}

// write may take only part of the data or be interrupted by a signal, so it is repeated until
// nothing is left. A result of 0 counts as failure, otherwise the loop might never end.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// What stands at `path`, without following a symlink: 0 when nothing does.
mode_t KindAt(const std::filesystem::path& path) {
    // Any failure of lstat reads as 0 too, which leaves it to the later open to report the reason.
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Opens the log for this run: only ever a regular file, never through a symlink, and without waiting
// (a FIFO with no reader would block an ordinary open for ever). The previous regular file is kept as
// "-prev". Returns the descriptor, or -1 with the reason.
int OpenLogFile(const std::filesystem::path& path, std::string& why) {
    std::error_code ec;
    // Access is narrowed to the owner only for a directory that was missing; an existing one keeps
    // its permissions. Errors in `ec` are not checked, because a directory that could not be made
    // shows up as a failed open.
    if (path.has_parent_path() && !std::filesystem::exists(path.parent_path(), ec)) {
        std::filesystem::create_directories(path.parent_path(), ec);
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all, ec);
    }
    mode_t kind = KindAt(path);
    if (kind != 0 && kind != S_IFREG) {
        why = "not a regular file";
        return -1;
    }
    if (kind == S_IFREG) {
        std::filesystem::path previous = path;
        // "run.log" becomes "run-prev.log", replacing the one from the run before. If something
        // other than a regular file has that name, or the rename fails, the current log stays in
        // place and is emptied below.
        previous.replace_filename(path.stem().string() + "-prev" + path.extension().string());
        const mode_t prevKind = KindAt(previous);
        if (prevKind == 0 || prevKind == S_IFREG) std::filesystem::rename(path, previous, ec);
    }
    // O_TRUNC is left out on purpose: nothing is emptied until fstat has confirmed that the
    // descriptor is a regular file. O_NOFOLLOW makes a symlink fail with ELOOP, and O_NONBLOCK
    // makes a FIFO without a reader fail with ENXIO, which the messages below rely on.
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        why = errno == ELOOP ? "a symlink" : errno == ENXIO ? "not a regular file" : std::strerror(errno);
        return -1;
    }
    // Something may have replaced the file between the look and the open.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        why = "not a regular file";
        return -1;
    }
    return fd;
}

}  // namespace

std::string Log::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Scan(text, IsMarkup, [&](char c) { out += c; });
    return out;
}

// Keeps a stack of open colours, because a terminal has only one current colour. In
// "<color=red>a<color=blue>b</color>c" the closing tag drops blue, resets the colour and emits red
// again for "c".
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
            // An unknown colour is pushed as an empty entry, so that its closing tag removes that
            // entry and not the enclosing colour.
            colours.push_back(AnsiColour(inner.substr(6)));
            out += colours.back().empty() ? "\x1b[39m" : colours.back();
        } else if (inner == "/color") {
            // A closing tag without an opening one only resets the colour.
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
    // Indexed by the numeric value of the level, so the order here has to match LogLevel.
    static constexpr const char* prefix[] = {"debug: ", "", "warning: ", "error: "};
    const char* p = prefix[static_cast<int>(level)];
    const std::string place = LogPlace::Current();  // before the lock: describing may read the scene
    const std::string at = place.empty() ? std::string() : " (" + place + ")";
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Captures come before the verbose check, so they also see debug lines that are not printed,
    // with the markup still in the text.
    for (LogCapture* c : s.captures)
        c->lines_.push_back({level, std::string(text), place});
    if (level == LogLevel::Debug && !s.verbose) return;
    if (s.file >= 0 && s.fileBytes < MaxFileBytes) {
        static constexpr std::string_view kFull = "(the log is full; later lines go to the console only)\n";
        std::string line = p + StripMarkup(text) + at + '\n';
        const bool full =
            s.fileBytes + line.size() + kFull.size() > MaxFileBytes;  // room kept for the notice
        // The line that would leave too little room is replaced by the notice, and the count is
        // then set to the limit, so the notice appears once. A failed write sets the same limit,
        // and the console carries on alone.
        if (full) line = kFull;
        // Unbuffered, so the line survives a crash that follows it; a failing disk stops the file.
        const bool written = WriteAll(s.file, line);
        s.fileBytes = written && !full ? s.fileBytes + line.size() : MaxFileBytes;
    }
    if (s.console && s.stream) {
        const std::string line = s.colour ? ToAnsi(text) : StripMarkup(text);
        std::fprintf(s.stream, "%s%s%s\n", p, line.c_str(), at.c_str());
    }
}

// An empty path just closes the current file and counts as success. The old file is closed before
// the new one is opened, so giving the same path again moves the finished log to "-prev".
bool Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::unique_lock lock(s.mutex);
    if (s.file >= 0) close(s.file);
    s.file = -1;
    s.fileBytes = 0;
    if (path.empty()) return true;
    std::string why;
    s.file = OpenLogFile(path, why);
    if (s.file >= 0) return true;
    // A std::mutex cannot be locked twice by one thread, so it is released before the warning goes
    // through the log.
    lock.unlock();
    Warning("Cannot write the log file " + path.string() + " (" + why + "); logging to the console only.");
    return false;
}

void Log::SetVerbose(bool verbose) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

bool Log::Verbose() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.verbose;
}

void Log::SetConsole(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

// Colour is decided anew for each stream. A null stream is accepted and silences the console.
void Log::SetConsoleStream(std::FILE* stream) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stream = stream;
    s.colour = WantsColour(stream);
}

// The log keeps a plain pointer to this object, so it must stay at the same address until its
// destructor removes it.
LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Done under the mutex, so no Write can be adding a line to this capture while it is taken off
    // the list.
    std::erase(s.captures, this);
}

// Compares the whole text as it was logged: markup counts, while the level prefix and the place
// are not part of it.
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
