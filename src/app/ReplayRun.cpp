/*
 * Plays a replay file in a headless runtime of its own, and records a live run into such a file.
 * For playing, the loaded replay goes through PlayReplay, whose outcome RunReplay turns into a
 * printed result, an exit status and, with --record, a stamped copy. For recording, a recorder
 * joins the world of a runtime the caller owns, which must outlive the ReplayRecording. Both paths
 * take their star times from the runtime's content and build list.
 */
#include "app/ReplayRun.h"

#include <cstdio>

#include "app/GameRuntime.h"
#include "platform/os/Log.h"
#include "replay/LevelStarTimes.h"
#include "replay/ReplayRecorder.h"

namespace {

// A read error is only logged: the run goes on with whatever table Read returned.
LevelStarTimes StarTimesOf(GameRuntime& runtime) {
    std::string error;
    LevelStarTimes stars = LevelStarTimes::Read(runtime.Content(), runtime.Loading().Builds(), error);
    if (!error.empty()) tw::Log::Warning("Replay: " + error);
    return stars;
}

}  // namespace

std::optional<ReplayPlayer::Outcome> PlayReplay(const Options& options, const Replay& replay) {
    Options solo = options;
    solo.solo = replay.Scene;
    solo.headless = true;
    std::unique_ptr<GameRuntime> runtime = GameRuntime::Create(solo);
    if (!runtime || !runtime->OpenScenes(solo)) return std::nullopt;
    // Set before the player starts, so the run steps with the replay's own frame time.
    runtime->World().Time().SetFixedFrameTime(replay.FrameTime);
    const LevelStarTimes stars = StarTimesOf(*runtime);
    const int level = LevelStarTimes::LevelNumberOf(runtime->Loading().Builds(), replay.Scene);
    if (level < 0)
        tw::Log::Warning("Replay: " + replay.Scene +
                         " is no level of the build list, so its run earns no stars");
    ReplayPlayer player(runtime->World(), replay, stars, level);
    // Without --frames the player gets -1 as its limit.
    const ReplayPlayer::Outcome outcome = player.Play(options.frames ? *options.frames : -1);
    // A failed sound recording discards the outcome, so RunReplay returns 1 even if the goal was
    // reached.
    if (std::string error; !runtime->Audio().FinishRecording(error)) return std::nullopt;
    return outcome;
}

int RunReplay(const Options& options) {
    std::string error;
    std::optional<Replay> replay = Replay::Load(options.replay, error);
    if (!replay) {
        std::fprintf(stderr, "trundleworks: %s\n", error.c_str());
        return 1;
    }
    std::optional<ReplayPlayer::Outcome> outcome = PlayReplay(options, *replay);
    if (!outcome) return 1;
    if (!options.record.empty()) {
        // The same events with what this headless run earned: the lap a reference replay must record.
        Replay stamped = *replay;
        // A missed goal clears both fields, so the copy never keeps the loaded file's old lap or
        // stars. It is still saved, though the exit status is then 1.
        stamped.LapMilliseconds =
            outcome->GoalReached ? std::optional<int>(outcome->LapMilliseconds) : std::nullopt;
        stamped.Stars = outcome->GoalReached ? std::optional<int>(outcome->Stars) : std::nullopt;
        if (!stamped.Save(options.record, error)) {
            std::fprintf(stderr, "trundleworks: %s\n", error.c_str());
            return 1;
        }
    }
    if (!outcome->GoalReached) {
        std::printf("Replay: no goal after %ld frames\n", outcome->Frames);
        return 1;
    }
    std::printf("Replay: goal reached in %d ms, %d stars\n", outcome->LapMilliseconds, outcome->Stars);
    // A level changed since the replay was recorded no longer gives what the file says.
    if ((replay->LapMilliseconds && *replay->LapMilliseconds != outcome->LapMilliseconds) ||
        (replay->Stars && *replay->Stars != outcome->Stars))
        std::fprintf(stderr, "trundleworks: %s records %d ms, %d stars\n", options.replay.c_str(),
                     replay->LapMilliseconds.value_or(0), replay->Stars.value_or(0));
    // A mismatch leaves the status at 0. A value the file lacks is printed as 0 in that message.
    std::fflush(stdout);
    return 0;
}

ReplayRecording::ReplayRecording(GameRuntime& runtime)
    : _runtime(runtime),
      _recorder(std::make_unique<ReplayRecorder>(runtime.World(), runtime.Loading().Builds(),
                                                 StarTimesOf(runtime))) {
    runtime.World().AddSystem(_recorder.get());
}

// The world was given a plain pointer, so the recorder leaves it before _recorder frees it.
ReplayRecording::~ReplayRecording() {
    _runtime.World().RemoveSystem(_recorder.get());
}

bool ReplayRecording::Finish(const std::string& file) {
    // Detached first, so the take is complete before it is read and saved.
    _runtime.World().RemoveSystem(_recorder.get());
    const Replay* take = _recorder->Result();
    if (!take) {
        std::fprintf(stderr, "trundleworks: no level was played, so %s was not written\n", file.c_str());
        return false;
    }
    std::string error;
    if (!take->Save(file, error)) {
        std::fprintf(stderr, "trundleworks: %s\n", error.c_str());
        return false;
    }
    tw::Log::Info("Recorded " + std::to_string(take->Events.size()) + " events of " + take->Scene + " to " +
                  file);
    return true;
}
