#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // as written, markup included
};

// The game's log. Texts carry rich-text markup (<color=red>, <b>, <i>): on a terminal it becomes ANSI
// colour, in the log file and in plain pipes it is stripped. Main thread only.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Opens (appending) the log file; an empty path closes it.
    static void SetFile(const std::filesystem::path& path);
    // Off by default in tests, so that a suite's output stays readable; on in the game.
    static void SetConsole(bool enabled);

    static std::string StripMarkup(std::string_view text);
    static std::string ToAnsi(std::string_view text);
};

// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Number of lines whose text (markup included) equals `text`.
    size_t Count(std::string_view text) const;
    // Number of lines that contain `part`.
    size_t CountContaining(std::string_view part) const;
    size_t CountLevel(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace tw
