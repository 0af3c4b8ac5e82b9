/*
 * Serves sign-in, saved games and achievements from two local folders. Open, read, write and fetch
 * requests take any scripted answer at once, then queue the real work with AnswerLater, so state
 * is checked when the answer is due. An opened handle carries a shared flag that ReadData and
 * WriteData test and a write clears. File changes go through writer_, and the cloud reads flush it
 * first so that they see earlier writes. Achievements are loaded on first use and rewritten whole
 * on each new unlock.
 */
#include "platform/services/GameServices.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
constexpr const char* kAchievementsFile = "achievements.json";
constexpr size_t kMaxAchievementsBytes = 1 << 20;
}  // namespace

// The folders come from settings_, not from the parameter, which has been moved from by then;
// settings_ must stay declared before both stores.
GameServices::GameServices(World& world, GameServicesSettings settings)
    : PlatformService(world),
      settings_(std::move(settings)),
      cloud_(settings_.CloudFolder, false),
      data_(settings_.DataFolder) {}

// -- Sign-in

void GameServices::SignIn() {
    // The outcome is looked up when the answer is due, so a SetSignInOutcome made in between still
    // counts.
    AnswerLater(settings_.AnswerDelay, [this] {
        switch (settings_.SignIn) {
            case SignInOutcome::Succeed:
                authenticated_ = true;
                // Set before the event is raised, so with a ReadyDelay of 0 a listener already
                // finds IsInitialized true. A sign-in answered at 10 s with a delay of 2 is ready
                // at 12 s; a negative delay gives infinity, which no clock reaches.
                readyAt_ = settings_.ReadyDelay < 0.0f ? std::numeric_limits<double>::infinity()
                                                       : world_.Time().Time() + settings_.ReadyDelay;
                UserLoginSucceeded.Raise();
                break;
            case SignInOutcome::Fail:
                authenticated_ = false;
                UserLoginFailed.Raise();
                break;
            // Neither event is raised, and an earlier sign-in stays in force.
            case SignInOutcome::Silent:
                break;
        }
    });
}

bool GameServices::IsInitialized() const {
    // The small tolerance keeps rounding in the time sum from costing an extra frame.
    return authenticated_ && world_.Time().Time() + 1e-6 >= readyAt_;
}

// -- Saved games

SavedGame GameServices::MakeHandle(const std::string& name, bool open) {
    SavedGame game;
    game.name_ = name;
    game.open_ = std::make_shared<bool>(open);
    if (open) {
        // Flags whose handles are all gone are pruned on each open, so the list does not grow with
        // every game ever opened.
        std::erase_if(openHandles_, [](const std::weak_ptr<bool>& w) { return w.expired(); });
        openHandles_.push_back(game.open_);
    }
    return game;
}

// An entry is taken when the request is made, so scripts pair with requests in call order.
// `scripted` is reported separately because a default ScriptedAnswer in the queue is a script too,
// one without an error.
ScriptedAnswer GameServices::TakeScript(std::deque<ScriptedAnswer>& queue, bool& scripted) {
    scripted = !queue.empty();
    if (!scripted) return {};
    ScriptedAnswer a = std::move(queue.front());
    queue.pop_front();
    return a;
}

void GameServices::OpenWithAutomaticConflictResolution(std::string name, OpenCallback onDone) {
    bool scripted = false;
    ScriptedAnswer script = TakeScript(scriptedOpens_, scripted);
    AnswerLater(settings_.AnswerDelay,
                [this, name = std::move(name), onDone = std::move(onDone), script, scripted] {
                    std::string error = script.Error;
                    // A script replaces these checks altogether: one with an empty Error opens the
                    // game even when nobody is signed in.
                    if (!scripted) {
                        if (!authenticated_)
                            error = "not signed in";
                        else if (!FileStore::IsValidName(name))
                            error = "invalid saved game name '" + name + "'";
                        else if (std::string why; !cloud_.EnsureFolder(&why))
                            error = why;
                    }
                    if (!error.empty()) return onDone(SavedGame{}, error);
                    onDone(MakeHandle(name, true), "");
                });
}

void GameServices::ReadData(const SavedGame& game, ReadCallback onDone) {
    bool scripted = false;
    ScriptedAnswer script = TakeScript(scriptedReads_, scripted);
    AnswerLater(settings_.AnswerDelay, [this, game, onDone = std::move(onDone), script, scripted] {
        // The order matters: a scripted error wins over a closed handle, but a scripted empty read
        // still needs an open one.
        if (scripted && !script.Error.empty()) return onDone(game, {}, script.Error);
        if (!game.IsOpen()) return onDone(game, {}, "saved game is not open");
        if (scripted && script.Empty) return onDone(game, {}, "");
        // Waits for queued writes, or the read could return the file as it was before them.
        writer_.Flush();
        ReadResult read = cloud_.Read(game.Name(), kMaxSavedGameBytes);
        if (read.Status == ReadStatus::Missing) return onDone(game, {}, "");
        if (!read.Ok()) return onDone(game, {}, read.Error);
        onDone(game, std::vector<uint8_t>(read.Text.begin(), read.Text.end()), "");
    });
}

void GameServices::WriteData(const SavedGame& game, std::vector<uint8_t> data, WriteCallback onDone) {
    bool scripted = false;
    ScriptedAnswer script = TakeScript(scriptedWrites_, scripted);
    AnswerLater(settings_.AnswerDelay,
                [this, game, data = std::move(data), onDone = std::move(onDone), script, scripted] {
                    // A script without an error falls through to the real write.
                    if (scripted && !script.Error.empty()) return onDone(game, script.Error);
                    if (!game.IsOpen()) return onDone(game, "saved game is not open");
                    // Exactly 3 << 20 (3145728) bytes still passes.
                    if (data.size() > kMaxSavedGameBytes) return onDone(game, "saved game too large");
                    // Answered once the file is on disk, with the writer's error if it failed.
                    auto error = std::make_shared<std::string>();
                    // The error text is shared between the writer's callback and the later answer.
                    // It is never left empty on failure, since an empty text means success below.
                    const uint64_t ticket = writer_.Write(
                        cloud_, game.Name(), std::string(data.begin(), data.end()),
                        [error](const std::string& why) { *error = why.empty() ? "write failed" : why; });
                    *game.open_ = false;  // committed
                    // No further delay, but the ready check holds the answer back until the writer
                    // is done with this ticket. Success hands back a new, closed handle; the game
                    // must be opened again to write again.
                    AnswerLater(
                        0.0f,
                        [this, game, error, onDone] {
                            if (!error->empty()) return onDone(game, *error);
                            onDone(MakeHandle(game.Name(), false), "");
                        },
                        [this, ticket] { return writer_.Written(ticket); });
                });
}

void GameServices::Delete(const SavedGame& game) {
    AnswerLater(settings_.AnswerDelay, [this, game] {
        // A default-constructed SavedGame has no flag. Closing the shared one also stops reads and
        // writes through other copies.
        if (game.open_) *game.open_ = false;
        // Queued after the writes before it, which therefore cannot bring it back.
        if (FileStore::IsValidName(game.Name()))
            writer_.Delete(cloud_, game.Name(), [](const std::string& error) {
                Log::Warning("Game services: could not delete saved game: " + error);
            });
    });
}

void GameServices::FetchAllSavedGames(FetchCallback onDone) {
    bool scripted = false;
    ScriptedAnswer script = TakeScript(scriptedFetches_, scripted);
    AnswerLater(settings_.AnswerDelay, [this, onDone = std::move(onDone), script, scripted] {
        if (scripted && !script.Error.empty()) return onDone({}, script.Error);
        if (!authenticated_) return onDone({}, "not signed in");
        // Queued writes and deletes are finished first, so the listing reflects them.
        writer_.Flush();
        std::vector<SavedGame> games;
        // Listed games are handed out closed; each has to be opened by name before it can be read.
        for (const auto& name : cloud_.List())
            games.push_back(MakeHandle(name, false));
        onDone(std::move(games), "");
    });
}

void GameServices::CloseOpenSavedGames() {
    // The flag is shared, so this closes all copies of a handle; flags nobody holds any more fail
    // to lock and are skipped.
    for (auto& w : openHandles_)
        if (auto open = w.lock()) *open = false;
    openHandles_.clear();
}

// -- Achievements

void GameServices::LoadAchievements() const {
    if (achievementsLoaded_) return;
    // Set before reading, so every early return below counts as loaded and the file is read only
    // once per instance.
    achievementsLoaded_ = true;
    ReadResult read = data_.Read(kAchievementsFile, kMaxAchievementsBytes);
    if (read.Status == ReadStatus::Missing) return;
    if (read.Status == ReadStatus::Failed || read.Status == ReadStatus::NotAFile) {
        Log::Warning("Game services: the achievements record cannot be read (" + read.Error +
                     "); it is left as it is and not written this session");
        return;
    }
    std::string problem;
    std::optional<JsonDocument> doc = read.Ok() ? JsonDocument::Parse(std::move(read.Text), kAchievementsFile,
                                                                      problem, kMaxAchievementsBytes)
                                                : std::nullopt;
    // A failed parse becomes a null value, which is not an array and so takes the damaged path. An
    // empty array passes and loads nothing.
    const nlohmann::json parsed = doc ? doc->Root() : nlohmann::json();
    if (parsed.is_array() &&
        std::all_of(parsed.begin(), parsed.end(), [](const auto& v) { return v.is_string(); })) {
        for (const auto& v : parsed)
            achievements_.push_back(v.get<std::string>());
        return;
    }
    // Moved out of the way so that the next save does not overwrite what might still be recovered
    // by hand.
    std::optional<std::string> kept = data_.MoveAside(kAchievementsFile, "damaged");
    Log::Warning("Game services: the achievements record could not be read; kept as " +
                 kept.value_or("(nothing)"));
}

void GameServices::SaveAchievements() {
    const nlohmann::json list = achievements_;
    // With the replace handler, a name that is not valid UTF-8 gets substitute characters; the
    // default handler would throw.
    writer_.Write(data_, kAchievementsFile,
                  list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  [](const std::string& error) {
                      Log::Error("Game services: could not record achievements: " + error);
                  });
}

void GameServices::UnlockAchievement(std::string_view name) {
    if (!IsInitialized()) {
        Log::Warning("Game services: not signed in; achievement '" + std::string(name) + "' not unlocked");
        return;
    }
    LoadAchievements();
    // A repeated unlock neither adds a duplicate nor writes the file again.
    if (IsUnlocked(name)) return;
    achievements_.emplace_back(name);
    SaveAchievements();
}

bool GameServices::IsUnlocked(std::string_view name) const {
    LoadAchievements();
    return std::find(achievements_.begin(), achievements_.end(), name) != achievements_.end();
}

std::vector<std::string> GameServices::UnlockedAchievements() const {
    LoadAchievements();
    return achievements_;
}

void GameServices::ShowAchievementsScreen() {
    ShowAchievementsRequested.Raise();
}

}  // namespace tw
