#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a replay feeds: the finger going down (a tap), coming up, and the dispense action.
enum class ReplayInput { Down, Up, Dispense };

struct ReplayEvent {
    long Frame = 0;  // frames since the first frame of the run (0)
    ReplayInput Input = ReplayInput::Down;
};

// One recorded run of a level, as a hand-editable JSON file:
//   { "scene": "scenes/level1.json", "frameTime": 0.016666668,
//     "events": [ { "frame": 30, "input": "dispense" }, { "frame": 200, "input": "down" } ],
//     "lapMilliseconds": 9183, "stars": 2 }
// "frameTime" defaults to 1/60 s; "lapMilliseconds" and "stars" are what the run earned (absent when
// it never reached the goal). Events are kept in frame order; events of one frame keep their order.
struct Replay {
    static constexpr float DefaultFrameTime = 1.0f / 60.0f;
    // Frame times below this (240 frames a second) and events later than MaxEventSeconds into the run are
    // refused: with them a replay that never reaches the goal would run for hours of frames before the
    // player gives it up.
    static constexpr float MinFrameTime = 1.0f / 240.0f;
    static constexpr double MaxEventSeconds = 300.0;

    std::string Scene;  // a content path
    float FrameTime = DefaultFrameTime;
    std::vector<ReplayEvent> Events;
    std::optional<int> LapMilliseconds;
    std::optional<int> Stars;

    // Nullopt with one line naming the file, the line and column and the field in `error`.
    static std::optional<Replay> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<Replay> Parse(std::string_view fileName, std::string text, std::string& error);

    std::string ToJson() const;
    // Replaces `file` whole (a temporary file renamed over it), so a failed write keeps the old replay.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    static const char* InputName(ReplayInput input);
};
