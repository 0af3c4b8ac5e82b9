#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "persistence/GameStatsData.h"

namespace BrassOwl::SaveLoad {

// The only code that touches the local save file and the preference store. Loads the progress record at
// boot (merging the cloud copy in first when signed in), saves it locally and to the cloud, and keeps the
// settings and flags that live outside the record. Static: reachable from everywhere, main thread only.
//
// The files live where tw::Storage::Current() says (the data folder and the preference store).
class SaveLoadManager {
public:
    using LoadCallback = std::function<void(std::shared_ptr<GameStatsData>)>;

    static constexpr const char* SAVE_FILE_NAME = "saveFile.json";
    // The full path of the local save file, for the log and the save file handler.
    static std::string SAVE_FILE_PATH();

    // True when the player signed in during boot; gates every cloud operation of this facade.
    static inline bool CloudSaveEnabled = false;
    // Goes true when the boot's cloud read succeeded (the pull button reads it).
    static inline bool CloudSaveDidLoad = false;

    static constexpr const char* CONSENT_KEY = "K_Cnsnt";
    static constexpr const char* GDPR_REQUIRED_KEY = "K_GDPR";
    static constexpr const char* FIRST_LAUNCH = "K_FLnc";
    static constexpr const char* STARTING_LEVEL = "K_StLvl";
    static constexpr const char* LANGUAGE_KEY = "K_LNG";
    static constexpr const char* TIME_AD_LAST_WATCHED = "T_AD";
    static constexpr const char* MUSIC_KEY = "S_Mu";
    static constexpr const char* HAPTICS_KEY = "S_Ha";
    static constexpr const char* SFX_KEY = "S_So";
    static constexpr const char* ANTI_ALIASING_KEY = "S_AA";
    static constexpr const char* HIGH_QUALITY_KEY = "S_Qu";
    static constexpr const char* NUM_RATING_PROMPTS_ANDROID = "K_RtPr";

    // Merges the cloud copy into the local file (when cloud saving is on), then delivers the local record, or
    // null when there is none. onComplete is called exactly once, possibly seconds later.
    static void Load(LoadCallback onComplete);
    // The cloud half of Load; onComplete is called exactly once, whatever happens.
    static void LoadDataFromCloud(std::function<void()> onComplete);
    // Writes the record as the whole local file, then (when enabled) hands the same text to the cloud.
    static void Save(const GameStatsData& data);
    // Deletes the local file (and its kept previous version), and the cloud copy when cloud saving is on.
    static void Delete();
    // Cloud saving off until the next boot; the cloud client forgets its state.
    static void ClearCache();
    static void SetCloudSaveEnabled(bool cloudSave) { CloudSaveEnabled = cloudSave; }
    static void FetchAllSaves();

    static bool LocalSaveExists();
    // The local record, or null when there is no local file. A file that cannot be used (not JSON, wrong
    // types, too large, unreadable) is moved aside and logged; the previous good version replaces it when
    // there is one, else this returns null and a new game starts.
    static std::shared_ptr<GameStatsData> LoadLocalSave();
    // Writes a save text as the whole local file; false (logged) when the disk refused it.
    static bool WriteLocalSave(std::string_view text);
    // Applies the cloud record to the local one in place and returns it: FirstPlay and-ed, per level beaten
    // or-ed, the better lap and the longer streak; everything else stays local. Levels that only one record
    // has are taken from it, so neither record is read past its end and no progress is dropped.
    static GameStatsData& MergedSaves(GameStatsData& local, const GameStatsData& cloud);

    // -- Preferences; booleans are stored as 1 and 0, every setter writes through to disk at once.
    static void SetConsentGiven(bool consentGranted);
    static bool GetConsentChosen(bool& choice);
    static void SetGDPRRequired(bool required);
    static bool GetGDPRRequiredSet(bool& required);
    static void SetLaunchedAtLeastOnce();
    static bool GetFirstLaunch();
    static void SetMostRecentLevel(int lvl);
    static int GetMostRecentLevel();
    // The language as its stored number (English is 1).
    static void ApplyLanguage(int language);
    static bool SetLanguage(int& language);
    template <class Language>
    requires std::is_enum_v<Language>
    static void ApplyLanguage(Language language) { ApplyLanguage(static_cast<int>(language)); }
    // The getter despite its name: whether a language was stored, and which (English when none).
    template <class Language>
    requires std::is_enum_v<Language>
    static bool SetLanguage(Language& language) {
        int value = 0;
        const bool stored = SetLanguage(value);
        language = static_cast<Language>(value);
        return stored;
    }
    static void SetLastTimeAdWasWatched(const std::string& time);
    static std::optional<std::string> GetLastTimeAdWasWatched();
    static void SetMusic(bool state);
    static bool GetMusicState();
    static void SetHaptics(bool state);
    static bool GetHapticsState();
    static void SetSounds(bool state);
    static bool GetSoundsState();
    // The graphics switches, `unset` until the player chooses.
    static void SetAntiAliasing(bool state);
    static bool GetAntiAliasingState(bool unset);
    static void SetHighQuality(bool state);
    static bool GetHighQualityState(bool unset);
    static void SetAndroidPromptCount(int num);
    static int GetAndroidPromptCount();

    static constexpr int kEnglish = 1;
};

}  // namespace BrassOwl::SaveLoad
