/*
 * Turns the program's arguments into an Options value and writes the usage text, both from one
 * table of options. ParseCommandLine looks up the row for each argument, settles where its value
 * comes from and hands it to the row's apply function, which checks and stores it. The first
 * problem ends the parse with a message in the result's error. UsageText walks the same rows, so
 * one new row is enough for an option to be both accepted and listed.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <functional>

#include "localisation/Language.h"
#include "platform/window/WindowSettings.h"

namespace {

// One row of the table. The apply function may store the value before it refuses it, as --solo
// does with an empty one, so the options are not to be relied on once an error is set. Flags
// return the true they have just assigned.
struct OptionDef {
    const char* name;
    const char* valueName;  // null: a flag
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;  // false: the value is not valid
};

// The whole text must be a number: an empty text, "12x", " 12", "+12", a negative number and one
// too large for a long are all refused. After a refusal out may already have changed, as with
// "12x", so callers pass a variable they can drop.
bool ParseCount(const std::string& text, long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size() && out >= 0;
}

// Both ends, 0 and 1, are allowed. A text of "nan" parses as a number but fails the range test,
// since comparisons with it are false.
bool ParseFraction(const std::string& text, float& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size() && out >= 0.0f && out <= 1.0f;
}

const std::vector<OptionDef>& Table() {
    // Built at the first call and kept for the rest of the run, so a pointer to a row stays good.
    static const std::vector<OptionDef> table = {
        {"--help", nullptr, "show this help and exit", [](Options& o, auto&) { return o.help = true; }},
        {"--version", nullptr, "show the version and exit",
         [](Options& o, auto&) { return o.version = true; }},
        {"--verbose", nullptr, "also log developers' debug lines (or set TW_VERBOSE=1)",
         [](Options& o, auto&) { return o.verbose = true; }},
        {"--headless", nullptr, "run without a window and without a sound card, on a fixed frame time",
         [](Options& o, auto&) { return o.headless = true; }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) {
             // Parsed into a local first, so a refused value leaves the option as it was. Zero is
             // accepted.
             long n = 0;
             if (!ParseCount(v, n)) return false;
             o.frames = n;
             return true;
         }},
        {"--solo", "SCENE", "open one level scene (a path under the content folder) without the core scene",
         [](Options& o, const std::string& v) { return !(o.solo = v).empty(); }},
        {"--content", "DIR", "read the game's content from DIR",
         [](Options& o, const std::string& v) { return !(o.contentDir = v).empty(); }},
        {"--data-dir", "DIR",
         "keep saved progress, preferences and the log in DIR (default: the XDG folders)",
         [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--audio-out", "FILE", "with --headless: write what would be heard to FILE (16-bit stereo WAV)",
         [](Options& o, const std::string& v) { return !(o.audioOut = v).empty(); }},
        {"--cloud-dir", "DIR", "keep the cloud saved game in DIR, for instance a synced folder",
         [](Options& o, const std::string& v) { return !(o.cloudDir = v).empty(); }},
        {"--device", "SHAPE", "lay the window out like a tall phone, a phone or a tablet (tall|phone|tablet)",
         [](Options& o, const std::string& v) { return tw::DeviceProfile::Parse(o.device = v).has_value(); }},
        {"--size", "WxH", "open the window at this size in pixels, for instance 540x960",
         [](Options& o, const std::string& v) {
             int w = 0, h = 0;
             if (!tw::ParseWindowSize(v, w, h)) return false;
             o.width = w;
             o.height = h;
             return true;
         }},
        {"--dpi", "N",
         "report N pixels per inch to the game (its layout picks phone or tablet by screen size)",
         [](Options& o, const std::string& v) {
             float dpi = 0.0f;
             auto r = std::from_chars(v.data(), v.data() + v.size(), dpi);
             // The range is tested as a negated "inside" so that NaN is refused too; asking
             // whether dpi is below 10 or above 2000 would let it through.
             if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || !(dpi >= 10.0f && dpi <= 2000.0f))
                 return false;
             o.dpi = dpi;
             return true;
         }},
        {"--msaa", "N",
         "smooth the edges of meshes with N samples per pixel (1, 2, 4, 8; default 4, 1 without a GPU)",
         [](Options& o, const std::string& v) {
             long n = 0;
             // The list of allowed counts also makes the cast to int below lossless.
             if (!ParseCount(v, n) || (n != 1 && n != 2 && n != 4 && n != 8)) return false;
             o.msaa = static_cast<int>(n);
             return true;
         }},
        {"--fullscreen", nullptr, "start in fullscreen (F11 switches at any time)",
         [](Options& o, auto&) { return o.fullscreen = true; }},
        {"--tap", "FRAME[@X,Y]",
         "tap the screen at frame FRAME (0 first; repeatable), in the middle or at X,Y (fractions of the "
         "width and height from the top left), to script a look",
         [](Options& o, const std::string& v) {
             Options::Tap tap;
             const size_t at = v.find('@');
             if (!ParseCount(v.substr(0, at), tap.frame)) return false;
             if (at != std::string::npos) {
                 const std::string point = v.substr(at + 1);
                 const size_t comma = point.find(',');
                 // Only the first comma separates; a second one stays in the y part, which then
                 // fails to parse.
                 if (comma == std::string::npos || !ParseFraction(point.substr(0, comma), tap.x) ||
                     !ParseFraction(point.substr(comma + 1), tap.y))
                     return false;
             }
             // Added only after every part has passed. Repeated options append, in the order
             // given.
             o.taps.push_back(tap);
             return true;
         }},
        {"--hold", "FRAME:FRAMES",
         "press the middle of the screen at frame FRAME and let go FRAMES frames later (repeatable), to "
         "script a look at a held control",
         [](Options& o, const std::string& v) {
             const size_t colon = v.find(':');
             // A hold is a tap with a length, kept in the same list as the taps and with the
             // default position. "10:5" presses at frame 10 for 5 frames; a length of 0 is
             // refused.
             Options::Tap press;
             if (colon == std::string::npos || !ParseCount(v.substr(0, colon), press.frame) ||
                 !ParseCount(v.substr(colon + 1), press.frames) || press.frames < 1)
                 return false;
             o.taps.push_back(press);
             return true;
         }},
        {"--region", "CC",
         "answer the privacy region check as in the country CC (\"DE\", \"US\"; default: the locale's; "
         "headless runs ask only with this option)",
         [](Options& o, const std::string& v) {
             // The length is tested first, so both characters exist when they are read. The casts
             // are needed because isupper is undefined for negative char values. Only the form is
             // checked: "ZZ" passes.
             if (v.size() != 2 || !std::isupper(static_cast<unsigned char>(v[0])) ||
                 !std::isupper(static_cast<unsigned char>(v[1])))
                 return false;
             o.region = v;
             return true;
         }},
        {"--language", "NAME",
         "show the game in the language NAME for this run only (French, Japanese, EnglishUK, ...)",
         [](Options& o, const std::string& v) {
             // The name is kept as text; the lookup below only decides whether it is accepted.
             o.language = v;
             return BrassOwl::Localisation::LanguageFromName(v).has_value();
         }},
        {"--screenshot", "FILE",
         "write the last frame to the PNG file FILE (with --frames N: after N frames)",
         [](Options& o, const std::string& v) { return !(o.screenshot = v).empty(); }},
        {"--record", "FILE",
         "write what the finger and the dispense action did in the level played to the replay FILE (with "
         "--replay: the replay with the lap it gave)",
         [](Options& o, const std::string& v) { return !(o.record = v).empty(); }},
        {"--replay", "FILE",
         "play the replay FILE headless on its level and print the lap and stars (implies --headless)",
         [](Options& o, const std::string& v) { return !(o.replay = v).empty(); }},
    };
    return table;
}

}  // namespace

// Expects the arguments without the program's name, which would be refused as an unknown option.
// No arguments give the default options and no error. On an error, what earlier arguments set
// remains in the result.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so a value may contain more of them: "--content=/a=b" gives
        // "--content" and "/a=b". The flag tells "--content=", an empty value, from "--content",
        // whose value is the next argument.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionDef* option = nullptr;
        for (const auto& s : Table())
            if (arg == s.name) option = &s;
        if (!option) {
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        if (option->valueName && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = "option '" + arg + "' needs a value (" + option->valueName + ")";
                return result;
            }
            // Takes the next argument whatever it looks like, even one starting with dashes, and
            // moves i past it so that it is not read as an option.
            value = args[++i];
        } else if (!option->valueName && inlineValue) {
            // Also reached by "--help=", where the value is empty but was still given.
            result.error = "option '" + arg + "' takes no value";
            return result;
        }
        if (!option->apply(result.options, value)) {
            result.error = "invalid value '" + value + "' for option '" + arg + "'";
            return result;
        }
    }
    return result;
}

// Lists the options in the table's order, so the order of the rows is what the player reads.
std::string UsageText(const std::string& program) {
    std::string out = "Usage: " + program + " [OPTION]...\n" +
                      "Trundleworks: a clockwork ball machine played with one finger.\n\nOptions:\n";
    for (const auto& s : Table()) {
        std::string left = std::string("  ") + s.name + (s.valueName ? std::string(" ") + s.valueName : "");
        // The help texts start in column 24: "  --frames N" is 12 characters and gets 12 spaces. A
        // left part of 24 or more gets two spaces instead, so that it does not run into its help.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        out += left + s.help + "\n";
    }
    // Unlike the options, this part is written by hand, so a change to the controls must be
    // repeated here.
    out +=
        "\nControls (the whole screen is one button):\n"
        "  mouse, touch                 the finger (tap, hold, release) and the buttons on screen\n"
        "  Space, pad A                 the finger\n"
        "  Left/Right, D-pad, shoulders pick a level on the carousel\n"
        "  Enter, pad Start             play the level chosen, then drop the coin\n"
        "  Escape, pad B or Back        back out of a level; on the carousel open the settings; close a "
        "panel\n"
        "  Up/Down, D-pad up/down       in a panel, choose a button; Enter, Start or pad A presses it\n"
        "  F11 fullscreen, F12 screenshot\n";
    return out;
}
