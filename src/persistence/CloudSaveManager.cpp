/*
 * Loads and stores one saved game through the asynchronous game services. A read or write that
 * finds no open handle opens the saved game first and then calls itself again, so both can be
 * started in any order. The handle, the cached text and the three busy flags are static state
 * shared by all the callbacks. Failures are logged, and those of a load also reach the caller as
 * false.
 */
#include "persistence/CloudSaveManager.h"

#include "core/StaticCoroutinableObject.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"

namespace BrassOwl::SaveLoad {

namespace {

constexpr int kEmptyReadRetries = 2;  // three reads in all
constexpr float kFirstLaunchWait = 3.0f;
constexpr float kEmptyReadWait = 1.0f;
constexpr const char* kNoServices = "game services are not available";

std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void CloudSaveManager::LogMessage(std::string_view message) {
    tw::Log::Info(message);
}

void CloudSaveManager::LoadCloudData(std::function<void(bool)> onLoaded) {
    // The lambda is mutable so that the captured callback can be moved on into the read; it is
    // therefore good for one call.
    HandleFirstLaunch([onLoaded = std::move(onLoaded)]() mutable { ReadSavedGame(std::move(onLoaded), 0); });
}

void CloudSaveManager::HandleFirstLaunch(std::function<void()> onComplete) {
    if (SaveLoadManager::GetFirstLaunch()) {
        // The launch is recorded only when the wait is over, so a run that ends during the wait
        // leaves it unrecorded.
        WaitForSeconds(kFirstLaunchWait, [onComplete = std::move(onComplete)] {
            SaveLoadManager::SetLaunchedAtLeastOnce();
            if (onComplete) onComplete();
        });
        return;
    }
    if (onComplete) onComplete();
}

// onLoaded hears false at once when there are no services, false from the service's callback on an
// error, and true one frame after that callback on success.
void CloudSaveManager::OpenSavedGame(std::function<void(bool)> onLoaded) {
    tw::GameServices* services = tw::GameServices::Current();
    if (!services) {
        LogMessage(std::string("Open saved game failed with error: ") + kNoServices);
        if (onLoaded) onLoaded(false);
        return;
    }
    // Set before the call, so that an answer arriving during the call itself still leaves the flag
    // cleared.
    _opening = true;
    services->OpenWithAutomaticConflictResolution(
        SAVE_FILE_NAME, [onLoaded = std::move(onLoaded)](tw::SavedGame game, std::string error) {
            _opening = false;
            if (error.empty()) {
                WaitForAFrame([onLoaded, game = std::move(game)] {
                    LogMessage("Saved game opened successfully!");
                    // The handle has to be stored before onLoaded runs: the read or write resumed
                    // there tests SaveData again and would otherwise open once more.
                    SaveData = game;
                    if (onLoaded) onLoaded(true);
                });
            } else {
                LogMessage("Open saved game failed with error: " + error);
                if (onLoaded) onLoaded(false);
            }
        });
}

// Splits the result of an open into two continuations, either of which may be null. errorMessage
// says which operation was given up, after OpenSavedGame has logged the cause.
void CloudSaveManager::OpenSaveGameFirst(std::function<void()> onSuccess, std::function<void()> onFail,
                                         std::string errorMessage) {
    OpenSavedGame([onSuccess = std::move(onSuccess), onFail = std::move(onFail),
                   errorMessage = std::move(errorMessage)](bool opened) {
        if (opened) {
            if (onSuccess) onSuccess();
            return;
        }
        LogMessage(errorMessage);
        if (onFail) onFail();
    });
}

void CloudSaveManager::ReadSavedGame(std::function<void(bool)> callback, int attempts) {
    tw::GameServices* services = tw::GameServices::Current();
    // Without services this branch still ends properly: OpenSavedGame answers false, and the
    // callback gets false instead of another round. The attempt number passes through an open
    // unchanged, so opening uses up no retry.
    if (!SaveData || !SaveData->IsOpen() || !services) {
        OpenSaveGameFirst([callback, attempts] { ReadSavedGame(callback, attempts); },
                          [callback] {
                              if (callback) callback(false);
                          },
                          "Failed to open saved game. Cannot read from cloud.");
        return;
    }
    _reading = true;
    services->ReadData(*SaveData, [callback = std::move(callback), attempts](
                                      tw::SavedGame, std::vector<uint8_t> data, std::string error) mutable {
        if (!error.empty()) {
            LogMessage("Reading saved game data failed with error: " + error);
            if (callback) callback(false);
            _reading = false;
            return;
        }
        LogMessage(
            tw::Format("Saved game data has been retrieved successfully! Contains {0} bytes.", data.size()));
        if (!data.empty()) {
            CachedSaveString = AsText(data);
            LogMessage("Received save data: " + *CachedSaveString);
            // The callback runs while _reading is still set, here and on the failing exits, so a
            // WriteCloudData called directly from it is dropped.
            if (callback) callback(true);
            _reading = false;
            return;
        }
        // attempts counts from 0: empty reads 0 and 1 are each followed by another after the wait,
        // and empty read 2 falls through to the failure below.
        if (attempts < kEmptyReadRetries) {
            // _reading stays set through the wait: a write meanwhile would race the retry.
            LogMessage(tw::Format("The saved game has no data on attempt {0}! Trying again...", attempts));
            ++attempts;
            WaitForSeconds(kEmptyReadWait,
                           [callback = std::move(callback), attempts] { ReadSavedGame(callback, attempts); });
            return;
        }
        LogMessage("The saved game has no data!");
        if (callback) callback(false);
        _reading = false;
    });
}

// The busy flags are tested only at this entry, not in WriteSavedGame. Dropped text is not queued,
// so the caller has to pass it again with a later save.
void CloudSaveManager::WriteCloudData(const std::string& jsonData) {
    if (_opening || _writing || _reading) {
        LogMessage(
            tw::Format("Already performing an action. Can't write. Opening {0}. Writing {1}. Reading {2}",
                       _opening, _writing, _reading));
        return;
    }
    LogMessage("WRITING SAVE GAME: " + jsonData);
    WriteSavedGame(std::vector<uint8_t>(jsonData.begin(), jsonData.end()));
}

void CloudSaveManager::WriteSavedGame(std::vector<uint8_t> data) {
    tw::GameServices* services = tw::GameServices::Current();
    if (!SaveData || !SaveData->IsOpen() || !services) {
        // The bytes travel inside the continuation until the handle is there. With no failure
        // continuation, a failed open ends in the log alone and nobody is told that the data was
        // not stored.
        OpenSaveGameFirst([data = std::move(data)] { WriteSavedGame(data); }, nullptr,
                          "Failed to open saved game. Cannot save to cloud.");
        return;
    }
    _writing = true;
    // The callback holds its own copy of the bytes, because the parameter is gone by the time a
    // later answer logs them. Both of those log lines appear before the error is looked at, so
    // they do not mean that the write succeeded.
    services->WriteData(*SaveData, data, [size = data.size(), data](tw::SavedGame, std::string error) {
        LogMessage(tw::Format("Writing {0} bytes", size));
        LogMessage("Converted bytes back: " + AsText(data));
        if (error.empty())
            LogMessage("Saved game data has been written successfully!");
        else
            LogMessage("Writing saved game data failed with error: " + error);
        _writing = false;
    });
}

// Needs a handle from an earlier open and does not open one itself. SaveData and the cached text
// stay as they were.
void CloudSaveManager::DeleteCloudData() {
    if (!SaveData) return;
    if (tw::GameServices* services = tw::GameServices::Current()) services->Delete(*SaveData);
}

void CloudSaveManager::FetchAllSavedGames() {
    tw::GameServices* services = tw::GameServices::Current();
    if (!services) {
        LogMessage(std::string("Fetching saved games failed with error ") + kNoServices);
        return;
    }
    services->FetchAllSavedGames([](std::vector<tw::SavedGame> games, std::string error) {
        if (!error.empty()) {
            LogMessage("Fetching saved games failed with error " + error);
            return;
        }
        LogMessage(tw::Format("Fetched saved games successfully! Got {0} saved games.", games.size()));
        for (size_t i = 0; i < games.size(); ++i)
            LogMessage(tw::Format("got save game: {0} of index {1}", games[i].Name(), i));
    });
}

void CloudSaveManager::ClearCache() {
    _opening = false;
    _writing = false;
    _reading = false;
    SaveData.reset();
    // Leaves an empty string, not an empty optional, so SaveString still has a value after this;
    // it has none only before the first non-empty read or clear.
    CachedSaveString = std::string();
}

void CloudSaveManager::WaitForAFrame(std::function<void()> onComplete) {
    StaticCoroutinableObject::StartACoroutine(WaitForAFrameRoutine(std::move(onComplete)));
}

void CloudSaveManager::WaitForSeconds(float seconds, std::function<void()> onComplete) {
    StaticCoroutinableObject::StartACoroutine(WaitForSecondsRoutine(seconds, std::move(onComplete)));
}

// onComplete is taken by value so that it lives in the coroutine's frame across the suspension; a
// reference could dangle once the caller has returned.
tw::Routine CloudSaveManager::WaitForAFrameRoutine(std::function<void()> onComplete) {
    co_await tw::EndOfFrame{};
    if (onComplete) onComplete();
}

tw::Routine CloudSaveManager::WaitForSecondsRoutine(float seconds, std::function<void()> onComplete) {
    co_await tw::Seconds{seconds};
    if (onComplete) onComplete();
}

}  // namespace BrassOwl::SaveLoad
