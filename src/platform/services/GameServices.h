#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/services/CurrentInstance.h"
#include "platform/services/PlatformService.h"
#include "platform/storage/FileStore.h"
#include "platform/storage/FileWriter.h"

namespace tw {

class World;

// A saved game as the services hand it out: its name, and whether it is still open for reading and writing.
// Copies share the open state; a write commits and closes it, and the services may close it at any time.
class SavedGame {
public:
    SavedGame() = default;
    const std::string& Name() const { return name_; }
    bool IsOpen() const { return open_ && *open_; }

private:
    friend class GameServices;
    std::string name_;
    std::shared_ptr<bool> open_;
};

enum class SignInOutcome { Succeed, Fail, Silent };

struct GameServicesSettings {
    std::filesystem::path CloudFolder;  // one file per saved game; may be a synced directory
    std::filesystem::path DataFolder;   // the achievements record
    float AnswerDelay = 0.05f;          // game seconds from a request to its answer
    SignInOutcome SignIn = SignInOutcome::Succeed;
    float ReadyDelay = 0.0f;  // game seconds from a successful sign-in until initialised; negative: never
};

// How the next request of one kind is answered, instead of by the folder (tests drive failures with it).
struct ScriptedAnswer {
    std::string Error;   // non-empty: the request fails with this text
    bool Empty = false;  // a read answers 0 bytes without error
};

// The local stand-in for the platform's game services: sign-in, cloud saved games kept as files in a
// folder, an achievements record. Like a platform's, every request gets exactly one answer, later, on the
// main thread: answers are delivered at the start of a frame once AnswerDelay of game time has passed
// (never inside the request itself), so callers meet the same asynchrony as on a phone.
//
// The saved game's own semantics follow the platform's: opening by name never fails for a valid name and
// resolves conflicts by keeping the newest write (there is one file per game, replaced atomically); a
// never-written game reads as 0 bytes; a write commits and closes the handle it was given.
//
// Saved games and the achievements record are written by a writer thread (the fsyncs stay off the frame);
// a write is answered once its file is on disk. Flush waits for every queued write (before reading those
// files from outside); the destructor flushes.
class GameServices : public PlatformService, public CurrentInstance<GameServices> {
public:
    GameServices(World& world, GameServicesSettings settings);

    // -- Sign-in
    Event<> UserLoginSucceeded;
    Event<> UserLoginFailed;
    void SignIn();
    bool IsAuthenticated() const { return authenticated_; }
    // Signed in and ready for saved games and achievements.
    bool IsInitialized() const;

    // -- Cloud saved games (each callback is called exactly once)
    using OpenCallback = std::function<void(SavedGame game, std::string error)>;
    using ReadCallback = std::function<void(SavedGame game, std::vector<uint8_t> data, std::string error)>;
    using WriteCallback = std::function<void(SavedGame game, std::string error)>;
    using FetchCallback = std::function<void(std::vector<SavedGame> games, std::string error)>;
    void OpenWithAutomaticConflictResolution(std::string name, OpenCallback onDone);
    void ReadData(const SavedGame& game, ReadCallback onDone);
    void WriteData(const SavedGame& game, std::vector<uint8_t> data, WriteCallback onDone);
    void Delete(const SavedGame& game);
    void FetchAllSavedGames(FetchCallback onDone);

    // -- Achievements: unlocks are recorded in the data folder; ignored unless initialised.
    void UnlockAchievement(std::string_view name);
    bool IsUnlocked(std::string_view name) const;
    std::vector<std::string> UnlockedAchievements() const;
    // The in-game achievements screen listens to this.
    Event<> ShowAchievementsRequested;
    void ShowAchievementsScreen();

    // -- Scripting, for tests and for trying failure paths by hand
    void SetSignInOutcome(SignInOutcome outcome) { settings_.SignIn = outcome; }
    void SetAnswerDelay(float seconds) { settings_.AnswerDelay = seconds; }
    void SetReadyDelay(float seconds) { settings_.ReadyDelay = seconds; }
    void ScriptOpen(ScriptedAnswer answer) { scriptedOpens_.push_back(std::move(answer)); }
    void ScriptRead(ScriptedAnswer answer) { scriptedReads_.push_back(std::move(answer)); }
    void ScriptWrite(ScriptedAnswer answer) { scriptedWrites_.push_back(std::move(answer)); }
    void ScriptFetch(ScriptedAnswer answer) { scriptedFetches_.push_back(std::move(answer)); }
    // The platform drops every open handle (as after the app was in the background for a while).
    void CloseOpenSavedGames();
    void Flush() { writer_.Flush(); }
    const GameServicesSettings& Settings() const { return settings_; }

    // Largest saved game accepted, as a platform caps them.
    static constexpr size_t kMaxSavedGameBytes = 3u << 20;

private:
    SavedGame MakeHandle(const std::string& name, bool open);
    static ScriptedAnswer TakeScript(std::deque<ScriptedAnswer>& queue, bool& scripted);
    void SaveAchievements();
    void LoadAchievements() const;

    GameServicesSettings settings_;
    FileStore cloud_;
    mutable FileStore data_;
    std::vector<std::weak_ptr<bool>> openHandles_;
    std::deque<ScriptedAnswer> scriptedOpens_, scriptedReads_, scriptedWrites_, scriptedFetches_;
    mutable std::vector<std::string> achievements_;
    mutable bool achievementsLoaded_ = false;
    bool authenticated_ = false;
    double readyAt_ = 0.0;
    FileWriter writer_;  // last: its queued writes finish while the stores above still exist
};

}  // namespace tw
