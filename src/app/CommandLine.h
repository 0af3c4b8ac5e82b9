#pragma once
#include <optional>
#include <string>
#include <vector>

// What the command line asks of this run. Every option has its line in the table of CommandLine.cpp,
// which also writes --help.
struct Options {
    bool help = false;
    bool version = false;
    bool verbose = false;  // debug lines on the console and in the log file
    bool headless = false;
    std::optional<long> frames;  // stop after this many frames
    std::string solo;            // a level scene opened alone, without the core scene
    std::string contentDir;
    std::string dataDir;
    std::string cloudDir;
    std::string audioOut;  // headless runs: the mix as a WAV file
    // The window (ignored with --headless).
    std::string device = "phone";  // tall | phone | tablet
    std::optional<int> width, height;
    std::optional<float> dpi;
    bool fullscreen = false;
    std::optional<int> msaa;  // samples per pixel; default 4, 1 on a software renderer
    std::string screenshot;   // write the last frame to this PNG file
    std::string record;       // write the finger's and the dispense action's events to this replay file
    std::string replay;       // play this replay file headless and report its lap
    // A scripted tap: a press at `frame` and its release `frames` later (a tap: 1; --hold: more), at a point
    // given as fractions of the screen's width and height from the top left.
    struct Tap {
        long frame = 0;
        float x = 0.5f, y = 0.5f;
        long frames = 1;
    };
    std::vector<Tap> taps;
    std::string region;    // the territory the privacy check answers for ("DE"); empty: the locale's
    std::string language;  // the language of this run ("French"), stored nowhere; empty: the usual choice
};

struct CommandLineResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& program);
