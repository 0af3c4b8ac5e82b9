/*
 * Checks where a log line goes and in what form: coloured on a terminal, plain in a pipe or file,
 * and with its markup intact in a LogCapture. The console tests swap the log's stream for a
 * pseudo-terminal or pipe and read the other end, while the file tests work in folders of their
 * own under the test temp directory. The log's stream, file and verbosity are global, so what a
 * test changes it must also set back, or later tests would inherit it.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/os/Log.h"
#include "platform/os/LogPlace.h"

using namespace tw;

namespace {

constexpr const char* kLine = "<color=red><b>Assign BallCore</b></color> now";

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null `value` removes the variable. The old value is copied into a string because setenv
    // may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied: the name must outlive the object, as the literals used here do.
    const char* name_;
    // Empty means the variable was not set, which differs from set to an empty string and is
    // restored by unsetting.
    std::optional<std::string> old_;
};

// Routes the console to `stream` for one test and reads back what arrived at `readFd`.
class ConsoleTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no later test logs to a stream that has been closed.
    void TearDown() override {
        Log::SetConsoleStream(stderr);
        Log::SetConsole(false);
    }
    // Logs one error through `stream` and returns what a single read finds at the other end, or an
    // empty string if the read fails. The console is left on; TearDown turns it off.
    static std::string WriteAndRead(std::FILE* stream, int readFd) {
        Log::SetConsoleStream(stream);
        Log::SetConsole(true);
        Log::Error(kLine);
        // The line may still sit in the stdio buffer, and then the read below would wait forever.
        std::fflush(stream);
        // Lets the caller close `stream` without the log still holding it.
        Log::SetConsoleStream(stderr);
        char buf[512];
        const ssize_t n = read(readFd, buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
};

TEST_F(ConsoleTest, MarkupBecomesColourOnATerminal) {
    // The variable may be set where the tests run, and would then turn the colours off.
    ScopedEnv noColour("NO_COLOR", nullptr);
    ScopedEnv term("TERM", "xterm-256color");
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::FILE* out = fdopen(slave, "w");
    // Each closing tag undoes only its own effect: 22 ends bold, 39 ends the colour, and 0 resets
    // the whole line. The terminal itself turns the newline into \r\n.
    EXPECT_EQ(WriteAndRead(out, master),
              "error: \x1b[31m\x1b[1mAssign BallCore\x1b[22m\x1b[39m now\x1b[0m\r\n");

    // Users who opt out of colour get plain text on the terminal too.
    for (auto [name, value] : {std::pair{"NO_COLOR", "1"}, std::pair{"TERM", "dumb"}}) {
        // Undone at the end of each pass, so TERM=dumb is tried with NO_COLOR unset again and each
        // has to work alone.
        ScopedEnv optOut(name, value);
        EXPECT_EQ(WriteAndRead(out, master), "error: Assign BallCore now\r\n") << name << "=" << value;
    }
    // Closes the slave descriptor too, since fdopen took it over; only the master is left to
    // close.
    std::fclose(out);
    close(master);
}

TEST_F(ConsoleTest, MarkupIsStrippedInAPipe) {
    // Cleared so that the pipe alone accounts for the missing colour.
    ScopedEnv noColour("NO_COLOR", nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::FILE* out = fdopen(fds[1], "w");
    EXPECT_EQ(WriteAndRead(out, fds[0]), "error: Assign BallCore now\n");
    std::fclose(out);
    close(fds[0]);
}

TEST(LogTest, MarkupConversions) {
    struct Case {
        const char* text;
        const char* ansi;
        const char* plain;
    };
    // Closing a nested colour must bring back the outer one: after red ends, 39 is followed by 36
    // for cyan. Unclosed tags are ended by the final reset, size tags vanish, and text that only
    // resembles a tag stays in both forms. A hex colour becomes the default colour, 39.
    const Case cases[] = {
        {"plain text", "plain text", "plain text"},
        {"<color=cyan>a <color=red>b</color> c</color>",
         "\x1b[36ma \x1b[31mb\x1b[39m\x1b[36m c\x1b[39m\x1b[0m", "a b c"},
        {"<i>unclosed", "\x1b[3munclosed\x1b[0m", "unclosed"},
        {"<size=40>big</size>", "big", "big"},
        {"List<int> <none> a < b > c <color=>", "List<int> <none> a < b > c <color=>",
         "List<int> <none> a < b > c <color=>"},
        {"<color=#12ab34>hex</color>", "\x1b[39mhex\x1b[39m\x1b[0m", "hex"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::ToAnsi(c.text), c.ansi) << c.text;
        EXPECT_EQ(Log::StripMarkup(c.text), c.plain) << c.text;
    }
}

// A file that cannot be opened reads as an empty string, so comparing with expected text still
// fails as it should.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogTest, TheFileGetsPlainLinesAndKeepsThePreviousRun) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "tw_log_test";
    // Leftovers of an earlier run would otherwise be rotated into the previous log.
    std::filesystem::remove_all(dir);
    const auto path = dir / "logs" / "trundleworks.log";

    ASSERT_TRUE(Log::SetFile(path)) << "the folder is created";
    Log::Info("<color=white><b>first run</b></color>");
    Log::Warning("careful");
    // Opening the same path again moves the first run's lines to trundleworks-prev.log and starts
    // an empty file.
    ASSERT_TRUE(Log::SetFile(path));
    Log::Error(kLine);
    // An empty path closes the file, so the next line must not appear in it.
    Log::SetFile({});
    Log::Info("after closing");

    EXPECT_EQ(ReadFile(path), "error: Assign BallCore now\n");
    EXPECT_EQ(ReadFile(dir / "logs" / "trundleworks-prev.log"), "first run\nwarning: careful\n");

    // Must exist before the failing call, as it sees only lines written during its life.
    LogCapture capture;
    EXPECT_FALSE(Log::SetFile(dir / "logs")) << "a folder cannot be the log file";
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 1u);
    Log::SetFile({});
    std::filesystem::remove_all(dir);
}

// What stands where the log file goes must never make the game wait, write through a link or touch
// anything but a regular file of its own.
TEST(LogTest, OnlyARegularFileIsOpenedAndNothingBlocks) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "tw_log_kinds";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "target.txt") << "not the log's";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO nobody reads", [](auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a symlink to a file", [&](auto& p) { std::filesystem::create_symlink(dir / "target.txt", p); }},
        {"a symlink to a device", [](auto& p) { std::filesystem::create_symlink("/dev/null", p); }},
        {"a dangling symlink", [&](auto& p) { std::filesystem::create_symlink(dir / "none.txt", p); }},
        {"a folder", [](auto& p) { std::filesystem::create_directory(p); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir / ("log" + std::to_string(++n) + ".log");
        // Puts the obstacle exactly where the log is about to be opened.
        c.make(path);
        LogCapture capture;
        EXPECT_FALSE(Log::SetFile(path));  // a FIFO would hang here with a plain open
        EXPECT_EQ(capture.CountContaining("Cannot write the log file"), 1u);
        Log::Info("goes to the console only");
        Log::SetFile({});
        EXPECT_FALSE(std::filesystem::exists(dir / ("log" + std::to_string(n) + "-prev.log")))
            << "only a regular file is rotated";
    }
    // Links were neither written through nor used to create their missing target.
    EXPECT_EQ(ReadFile(dir / "target.txt"), "not the log's");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
    std::filesystem::remove_all(dir);
}

TEST(LogTest, DebugLinesAreWrittenOnlyWhenVerboseAndTheFileStopsAtItsCap) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "tw_log_levels";
    std::filesystem::remove_all(dir);
    const auto path = dir / "trundleworks.log";
    ASSERT_TRUE(Log::SetFile(path));
    LogCapture capture;
    Log::Debug("chatter");
    Log::SetVerbose(true);
    Log::Debug("<b>wanted</b> chatter");
    // The setting is global and would leak into later tests.
    Log::SetVerbose(false);
    Log::Info("said");
    EXPECT_EQ(capture.CountLevel(LogLevel::Debug), 2u) << "tests see debug lines whatever the setting";
    // Read while the log is still open, so lines must reach the file as they are written, not at
    // closing.
    EXPECT_EQ(ReadFile(path), "debug: wanted chatter\nsaid\n");

    ASSERT_TRUE(Log::SetFile(path));
    // With its newline each line takes 1024 bytes.
    const std::string line(1023, 'x');
    // Stops only once the lines sent add up to more than the cap, so the limit is hit whatever its
    // value.
    for (size_t written = 0; written <= Log::MaxFileBytes; written += line.size() + 1)
        Log::Info(line);
    Log::Info("one too many");
    Log::SetFile({});
    const std::string text = ReadFile(path);
    // The closing notice has to fit under the cap as well.
    EXPECT_LE(text.size(), Log::MaxFileBytes);
    EXPECT_TRUE(text.ends_with("(the log is full; later lines go to the console only)\n"));
    std::filesystem::remove_all(dir);
}

TEST(LogTest, CapturesSeeEveryLineWrittenWhileTheyLive) {
    Log::Info("before");
    // Held in optionals so that each capture can be ended by hand, out of the usual nested order.
    std::optional<LogCapture> outer(std::in_place);
    Log::Info("<b>one</b>");
    std::optional<LogCapture> inner(std::in_place);
    Log::Warning("two");
    outer.reset();  // captures may end in any order
    Log::Error("three");

    // "one" came before the inner capture; "three" still arrives although the older capture has
    // ended.
    ASSERT_EQ(inner->Lines().size(), 2u);
    EXPECT_EQ(inner->Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(inner->Lines()[1].text, "three");
    EXPECT_EQ(inner->CountLevel(LogLevel::Error), 1u);
    // Part of a line is enough here: "two" and "three" both contain a t.
    EXPECT_EQ(inner->CountContaining("t"), 2u);
    EXPECT_EQ(inner->Count("thr"), 0u) << "Count matches whole lines";

    LogCapture last;
    Log::Info("<b>one</b>");
    EXPECT_EQ(last.Count("<b>one</b>"), 1u) << "captures keep the markup";
    last.Clear();
    EXPECT_TRUE(last.Lines().empty());
}

TEST_F(ConsoleTest, LinesWrittenInsideAPlaceSayItBesideTheirTextAndTheInnermostWins) {
    ScopedEnv noColour("NO_COLOR", nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::FILE* out = fdopen(fds[1], "w");
    // Spans all three writes below, so its lines can be compared by index.
    LogCapture capture;
    // The place holds an opaque pointer; this turns it into text, and here the pointer is simply
    // the string.
    const auto describe = [](const void* who) { return std::string(static_cast<const char*>(who)); };
    {
        const LogPlace outer("scenes/a.json: A", describe);
        {
            const LogPlace inner("scenes/a.json: A/B / Thing", describe);
            EXPECT_EQ(WriteAndRead(out, fds[0]), "error: Assign BallCore now (scenes/a.json: A/B / Thing)\n");
        }
        // The inner place has ended with its block, so the outer one applies again.
        EXPECT_EQ(WriteAndRead(out, fds[0]), "error: Assign BallCore now (scenes/a.json: A)\n");
    }
    EXPECT_EQ(WriteAndRead(out, fds[0]), "error: Assign BallCore now\n");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Count(kLine), 3u) << "the text itself is unchanged";
    // The place is kept in its own field, apart from the text.
    EXPECT_EQ(capture.Lines()[0].place, "scenes/a.json: A/B / Thing");
    EXPECT_EQ(capture.Lines()[2].place, "");
    std::fclose(out);
    close(fds[0]);
}

}  // namespace
