#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;   // as written, markup included
    std::string place;  // where it was written from (LogPlace), or empty
};

// The game's log. Texts carry rich-text markup (<color=red>, <b>, <i>, <size=..>): on a terminal it becomes
// ANSI colour and weight, in the log file and in pipes it is stripped (also on a terminal when NO_COLOR is
// set or TERM is "dumb"). Any thread may write; lines never interleave.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Starts the log file of this run at `path` (its folder is created); the previous run's file is kept
    // beside it as "<name>-prev<ext>", so the log never grows without bound. An empty path closes it.
    // Returns false (with a warning on the console) when the file cannot be written.
    static bool SetFile(const std::filesystem::path& path);
    // Off by default in tests, so that a suite's output stays readable; on in the game.
    static void SetConsole(bool enabled);
    // Where console lines go (stderr by default); colour is used when that stream is a terminal.
    static void SetConsoleStream(std::FILE* stream);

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
