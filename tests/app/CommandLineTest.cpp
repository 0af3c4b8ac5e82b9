// The command line as a player or a script meets it: every option's value checks, the options that
// cannot go together, and the exit status and message of each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/CommandLine.h"
#include "support/TempFolder.h"

using ::testing::HasSubstr;

namespace {

// One row of the table: the arguments without the program name, and the full error text expected
// back. The name only labels a failure.
struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // empty: understood
};

// The table checks error texts only; the values stored for good arguments are checked after it, on
// two separate command lines.
TEST(CommandLine, EachOptionTakesItsValueOrSaysWhatIsWrong) {
    const Case cases[] = {
        {"nothing", {}, ""},
        {"a flag", {"--headless"}, ""},
        {"a value after the option", {"--frames", "120"}, ""},
        {"a value after '='", {"--frames=120"}, ""},
        {"a repeatable option", {"--tap", "3", "--tap=9@0.25,1"}, ""},
        {"a tap off the screen", {"--tap", "3@0.5,1.5"}, "invalid value '3@0.5,1.5' for option '--tap'"},
        {"a tap without its y", {"--tap", "3@0.5"}, "invalid value '3@0.5' for option '--tap'"},
        {"a press of some frames", {"--hold", "30:45"}, ""},
        {"a press without its length", {"--hold", "30"}, "invalid value '30' for option '--hold'"},
        {"a press of no frames", {"--hold", "30:0"}, "invalid value '30:0' for option '--hold'"},
        {"every window option",
         {"--device", "tablet", "--size", "540x960", "--dpi", "326", "--msaa", "8"},
         ""},
        {"an unknown option", {"--bogus"}, "unknown option '--bogus'"},
        {"a bare word", {"level1"}, "unknown option 'level1'"},
        {"a missing value", {"--frames"}, "option '--frames' needs a value (N)"},
        {"a flag given a value", {"--headless=yes"}, "option '--headless' takes no value"},
        {"a negative count", {"--frames=-1"}, "invalid value '-1' for option '--frames'"},
        {"a count with junk", {"--frames", "12x"}, "invalid value '12x' for option '--frames'"},
        {"an empty path", {"--solo="}, "invalid value '' for option '--solo'"},
        {"an unknown device", {"--device", "square"}, "invalid value 'square' for option '--device'"},
        {"a size without a height", {"--size", "540"}, "invalid value '540' for option '--size'"},
        {"a density out of range", {"--dpi", "5"}, "invalid value '5' for option '--dpi'"},
        {"an odd sample count", {"--msaa", "3"}, "invalid value '3' for option '--msaa'"},
        {"a language and a region", {"--language", "BrazilianPortuguese", "--region=DE"}, ""},
        {"a language the game lacks",
         {"--language", "Klingon"},
         "invalid value 'Klingon' for option '--language'"},
        {"a region in lower case", {"--region", "de"}, "invalid value 'de' for option '--region'"},
    };
    // The whole text is compared, so a change of wording in the parser has to be made in the table
    // too. EXPECT carries on after a failure, so one run reports each row that is wrong.
    for (const Case& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        EXPECT_EQ(r.error, c.error) << c.name;
    }
    // Mixes the `=` form with the separate-word form and repeats `--tap`, to show that taps are
    // gathered in order and not replaced.
    const Options o =
        ParseCommandLine({"--frames=120", "--tap", "3", "--tap=9@0.25,1", "--size", "540x960"}).options;
    EXPECT_EQ(o.frames, 120);
    // ASSERT stops the test when the count is wrong, since the indexing below would read past the
    // end.
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[0].frame, 3);
    EXPECT_EQ(glm::vec2(o.taps[0].x, o.taps[0].y), glm::vec2(0.5f)) << "the middle unless told";
    EXPECT_EQ(o.taps[1].frame, 9);
    EXPECT_EQ(glm::vec2(o.taps[1].x, o.taps[1].y), glm::vec2(0.25f, 1.0f));
    EXPECT_EQ(o.taps[1].frames, 1) << "a tap is let go a frame later";
    // A hold goes into the same list as the taps: `5:40` starts at frame 5 and lasts 40 frames,
    // where a plain tap lasts 1.
    const Options held = ParseCommandLine({"--hold=5:40"}).options;
    ASSERT_EQ(held.taps.size(), 1u);
    EXPECT_EQ(held.taps[0].frame, 5);
    EXPECT_EQ(held.taps[0].frames, 40);
    EXPECT_EQ(glm::vec2(held.taps[0].x, held.taps[0].y), glm::vec2(0.5f)) << "in the middle";
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
}

// Options are looked for together with their value's placeholder, as in `--frames N`, so renaming
// a placeholder fails too. A new option needs its entry added here by hand.
TEST(CommandLine, TheHelpListsEveryOption) {
    const std::string help = UsageText("trundleworks");
    for (const char* option :
         {"--help", "--version", "--headless", "--frames N", "--solo SCENE", "--replay FILE", "--record FILE",
          "--screenshot FILE", "--audio-out FILE", "--data-dir DIR"})
        EXPECT_THAT(help, HasSubstr(option));
}

// The status stays -1 when the pipe could not be opened or the process did not exit normally,
// which matches none of the expected codes.
struct GameRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The game binary with its data under `home` (never the player's own folders).
GameRun Game(const tw::test::TempFolder& home, const std::string& arguments) {
    GameRun run;
    // The variables are set for this command alone. The quotes keep paths with spaces whole, while
    // the arguments stay unquoted for the shell to split; `2>&1` brings the error messages into
    // the one pipe that is read.
    const std::string command = "XDG_DATA_HOME='" + home.Path().string() + "' XDG_STATE_HOME='" +
                                home.Path().string() + "' '" + TW_GAME_COMMAND + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    // Called only after the output is read to its end, as closing earlier could break the pipe
    // under a game still writing. It returns a wait status, from which the exit code has to be
    // unpacked.
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Runs the built binary, so it also covers the exit codes: 2 for a mistake, 0 for help, version
// and a good run.
TEST(CommandLine, TheGameExitsWithTheStatusAndMessageOfEachMistake) {
    struct Expect {
        const char* args;
        int status;
        const char* message;
    };
    // Messages are matched as substrings. The empty one in the last row is found in any output, so
    // that row checks its status only.
    const Expect expects[] = {
        {"--help", 0, "Usage: trundleworks [OPTION]..."},
        {"--version", 0, "trundleworks "},
        {"--bogus", 2, "trundleworks: unknown option '--bogus'\nTry 'trundleworks --help'"},
        {"--frames", 2, "needs a value (N)"},
        {"--audio-out out.wav", 2, "--audio-out needs --headless"},
        {"--headless --screenshot shot.png", 2, "--screenshot draws a window"},
        {"--replay r.json --solo scenes/level1.json", 2, "--replay plays the scene its file names"},
        {"--replay r.json --screenshot shot.png", 2, "leave out --solo and --screenshot"},
        {"--headless --frames 3", 0, ""},
    };
    for (const Expect& e : expects) {
        // A fresh folder for each row, so that data saved by one run does not reach the next.
        tw::test::TempFolder home;
        const GameRun run = Game(home, e.args);
        EXPECT_EQ(run.status, e.status) << e.args << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr(e.message)) << e.args;
    }
}

}  // namespace
