#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/GameServices.h"
#include "platform/time/Routine.h"

namespace BrassOwl::SaveLoad {

// The client of the one cloud saved game, which mirrors the local save text. Every operation is answered
// later by the game services; the waits of its own (a frame after opening, a second between empty reads,
// three seconds before the first read of an installation) run on the persistent coroutine host. While an
// open, read or write is in flight a write is dropped (logged): the next save catches the cloud up.
// Static, main thread only; driven by SaveLoadManager and the cloud buttons.
class CloudSaveManager {
public:
    static constexpr const char* SAVE_FILE_NAME = "BO_Trundleworks_SaveData";

    // The handle of the last successful open (not replaced by the one a write returns).
    static inline std::optional<tw::SavedGame> SaveData;
    // The text of the last non-empty successful read.
    static const std::optional<std::string>& SaveString() { return CachedSaveString; }

    // First-launch wait, then a read (up to three when the saved game is empty); reports success.
    static void LoadCloudData(std::function<void(bool)> onLoaded);
    static void WriteCloudData(const std::string& jsonData);
    static void DeleteCloudData();
    static void FetchAllSavedGames();
    // Back to no handle, no flags and an empty cached text.
    static void ClearCache();

    static void OpenSavedGame(std::function<void(bool)> onLoaded);
    static void ReadSavedGame(std::function<void(bool)> callback, int attempts);
    static void WriteSavedGame(std::vector<uint8_t> data);
    static void OpenSaveGameFirst(std::function<void()> onSuccess, std::function<void()> onFail,
                                  std::string errorMessage);
    static void HandleFirstLaunch(std::function<void()> onComplete);
    static void WaitForAFrame(std::function<void()> onComplete);
    static void WaitForSeconds(float seconds, std::function<void()> onComplete);
    static void LogMessage(std::string_view message);

    // Whether an open, a write or a read (with its retry waits) is in flight.
    static bool Opening() { return _opening; }
    static bool Writing() { return _writing; }
    static bool Reading() { return _reading; }

private:
    static tw::Routine WaitForAFrameRoutine(std::function<void()> onComplete);
    static tw::Routine WaitForSecondsRoutine(float seconds, std::function<void()> onComplete);

    static inline std::optional<std::string> CachedSaveString;
    static inline bool _opening = false;
    static inline bool _writing = false;
    static inline bool _reading = false;
};

}  // namespace BrassOwl::SaveLoad
