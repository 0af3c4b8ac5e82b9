#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"

class GameRuntime;
class ReplayRecorder;

// Plays `replay` headless: its scene solo, its frame time, in a runtime made from `options` (content
// folder; --frames caps the run). Nullopt after printing why the level could not be opened.
std::optional<ReplayPlayer::Outcome> PlayReplay(const Options& options, const Replay& replay);

// --replay FILE: plays it and prints "Replay: goal reached in <ms> ms, <stars> stars" or "Replay: no goal
// after <frames> frames". Exit status 0 when the goal was reached. With --record OUT it also writes the
// replay to OUT with the lap and stars this run earned.
int RunReplay(const Options& options);

// --record FILE: records the run of `runtime` from construction until Finish writes the file.
class ReplayRecording {
public:
    explicit ReplayRecording(GameRuntime& runtime);
    ~ReplayRecording();
    ReplayRecording(const ReplayRecording&) = delete;
    ReplayRecording& operator=(const ReplayRecording&) = delete;

    // Writes what was recorded to `file`; false after printing why (no level played, cannot write).
    bool Finish(const std::string& file);

private:
    GameRuntime& _runtime;
    std::unique_ptr<ReplayRecorder> _recorder;
};
