/*
 * Moves the progress record between the game, the local save file and the cloud, and keeps
 * settings under preference keys. Load runs the cloud step first, which may rewrite the local
 * file, and only then reads that file, so the caller gets the merged result from one place. Save
 * renders the record once and gives the same text to the local write queue and, when enabled, to
 * the cloud. File writes and deletes are queued, while reads go through DataFolder, which flushes
 * that queue first.
 */
#include "persistence/SaveLoadManager.h"

#include "persistence/CloudSaveManager.h"
#include "persistence/SuperLog.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/storage/Storage.h"

namespace BrassOwl::SaveLoad {

namespace {

// The data folder as the disk has it: queued writes finished first, so what is read is what was saved.
tw::FileStore& DataFolder() {
    tw::Storage::Current().Flush();
    return tw::Storage::Current().Data();
}
tw::PreferenceStore& Preferences() {
    return tw::Storage::Current().Preferences();
}

void SetFlag(const char* key, bool value) {
    Preferences().SetInt(key, value ? 1 : 0);
}
// A stored switch is on unless it holds something other than 1.
bool SwitchOn(const char* key) {
    return !Preferences().HasKey(key) || Preferences().GetInt(key) == 1;
}
// Whether the key exists; `value` is true only when it holds 1.
bool StoredFlag(const char* key, bool& value) {
    // An absent key gives an empty optional, which never equals 1, so `value` is assigned even
    // when the result is false.
    value = Preferences().GetInt(key) == 1;
    return Preferences().HasKey(key);
}

// Null means `problem` holds either the read's own error or the parser's reason; the read is
// checked first, so text from a failed read is not parsed.
std::shared_ptr<GameStatsData> ParseLocal(const tw::ReadResult& read, std::string& problem) {
    if (!read.Ok()) {
        problem = read.Error;
        return nullptr;
    }
    std::optional<GameStatsData> record = GameStatsData::FromJson(read.Text, &problem);
    return record ? std::make_shared<GameStatsData>(std::move(*record)) : nullptr;
}

}  // namespace

// Asking for the path goes through DataFolder and so also waits for queued writes.
std::string SaveLoadManager::SAVE_FILE_PATH() {
    return DataFolder().PathOf(SAVE_FILE_NAME).string();
}

// The local read sits inside the callback because the cloud step may finish later and may replace
// the file. It runs whether or not the cloud read succeeded.
void SaveLoadManager::Load(LoadCallback onComplete) {
    LoadDataFromCloud([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(LoadLocalSave());
    });
}

void SaveLoadManager::LoadDataFromCloud(std::function<void()> onComplete) {
    // With cloud saving off, the callback runs before this function returns; otherwise it runs
    // when the cloud client answers. Callers must cope with both.
    if (!CloudSaveEnabled) {
        if (onComplete) onComplete();
        return;
    }
    SuperLog::Log("LoadDataFromCloud()");
    CloudSaveManager::LoadCloudData([onComplete = std::move(onComplete)](bool success) {
        if (success) {
            // Set before the text is parsed, so it records that the read succeeded, not that its
            // content was usable.
            CloudSaveDidLoad = true;
            const std::string cloudText = CloudSaveManager::SaveString().value_or("");
            std::string problem;
            std::optional<GameStatsData> cloud =
                GameStatsData::FromJson(cloudText, &problem, "the cloud saved game");
            if (!cloud) {
                tw::Log::Warning(
                    tw::Format("<color=red>The cloud saved game could not be read ({0}); the local save is "
                               "left as it was.</color>",
                               problem));
            } else if (std::shared_ptr<GameStatsData> local = LocalSaveExists() ? LoadLocalSave() : nullptr) {
                // Save sends the merged record to both sides, so they end up with the same text.
                // For example, with a lap of 52000 ms here and 48000 ms in the cloud, both then
                // hold 48000.
                Save(MergedSaves(*local, *cloud));
            } else {
                // Reached when there is no local file or it yielded no record. The cloud text is
                // stored as received, but only after it has parsed as a valid record.
                WriteLocalSave(cloudText);
            }
        }
        if (onComplete) onComplete();
    });
}

void SaveLoadManager::Save(const GameStatsData& data) {
    const std::string text = data.ToJson();
    // The local result is not consulted: the cloud still gets the text when the local file is
    // write-protected.
    WriteLocalSave(text);
    if (!CloudSaveEnabled) {
        SuperLog::Log("CloudSaveEnabled = false");
        return;
    }
    SuperLog::Log("CloudSave enabled = true: Writing Data to cloud apparently");
    CloudSaveManager::WriteCloudData(text);
}

// True means the text was queued, not that it is on disk; a later disk error shows up only in the
// log callback. The text is copied because the view may end before the writer runs.
bool SaveLoadManager::WriteLocalSave(std::string_view text) {
    // Not DataFolder(): its flush would make each save wait for the fsyncs of the one before.
    tw::Storage& storage = tw::Storage::Current();
    // Said once, when the file could not be read; each save need not repeat it.
    if (storage.Data().IsWriteProtected(SAVE_FILE_NAME)) return false;
    // The main thread pays for the copy into the queue; the writer's thread for the two fsyncs.
    storage.Writer().Write(storage.Data(), SAVE_FILE_NAME, std::string(text), [](const std::string& error) {
        tw::Log::Error(tw::Format("<color=red>Could not write the save file: {0}</color>", error));
    });
    return true;
}

void SaveLoadManager::Delete() {
    // Behind the frame and after the saves queued before it, as a save is; a missing file is no error.
    tw::Storage& storage = tw::Storage::Current();
    storage.Writer().Delete(storage.Data(), SAVE_FILE_NAME, [](const std::string& error) {
        tw::Log::Error(tw::Format("<color=red>Could not delete the save file: {0}</color>", error));
    });
    // Depends on the flag at the time of the call: after ClearCache has turned it off, the cloud
    // copy is left alone.
    if (CloudSaveEnabled) CloudSaveManager::DeleteCloudData();
}

void SaveLoadManager::ClearCache() {
    CloudSaveEnabled = false;
    CloudSaveManager::ClearCache();
}

void SaveLoadManager::FetchAllSaves() {
    tw::Log::Debug("***Saveloadmanager: Is cloudsave enabled?");
    if (!CloudSaveEnabled) {
        tw::Log::Debug("...no: not fetching saves");
        return;
    }
    tw::Log::Debug("...yes: fetching saves");
    CloudSaveManager::FetchAllSavedGames();
}

bool SaveLoadManager::LocalSaveExists() {
    return DataFolder().Exists(SAVE_FILE_NAME);
}

// Tries the save file, then its previous version, and returns null when neither yields a record.
// Only damaged content leads to the move and the fallback; a file that is missing or cannot be
// read returns early.
std::shared_ptr<GameStatsData> SaveLoadManager::LoadLocalSave() {
    tw::FileStore& folder = DataFolder();
    const tw::ReadResult read = folder.Read(SAVE_FILE_NAME, GameStatsData::kMaxTextBytes);
    // No file means a new game straight away; the previous version is not consulted.
    if (read.Status == tw::ReadStatus::Missing) return nullptr;
    if (read.Status == tw::ReadStatus::Failed || read.Status == tw::ReadStatus::NotAFile) {
        // Not the content's fault: the progress in it may be fine, so it is neither moved nor overwritten.
        tw::Log::Error(
            tw::Format("<color=red>The save file cannot be read ({0}). It is left as it is, and "
                       "progress made now is not saved; fix its permissions and restart.</color>",
                       read.Error));
        return nullptr;
    }
    std::string problem;
    // Any other unsuccessful read also fails here, with the read's error as the problem, and is
    // then handled like text that does not parse.
    if (std::shared_ptr<GameStatsData> record = ParseLocal(read, problem)) return record;

    // Never overwrite a damaged save: keep it for the player (or a bug report) and fall back.
    std::string moveError;
    // Must come before the restore below, which puts the previous version under the same name.
    const std::optional<std::string> kept = folder.MoveAside(SAVE_FILE_NAME, "damaged", &moveError);
    tw::Log::Error(
        tw::Format("<color=red>The save file {0} is damaged: {1}. {2}</color>", SAVE_FILE_PATH(), problem,
                   kept ? "It is kept as " + *kept + "." : "It could not be moved aside: " + moveError));

    const std::string previousName = tw::FileStore::PreviousName(SAVE_FILE_NAME);
    std::string previousProblem;
    std::shared_ptr<GameStatsData> previous =
        ParseLocal(folder.Read(previousName, GameStatsData::kMaxTextBytes), previousProblem);
    // Restores only when the damaged file was moved out of the way; otherwise its name is still
    // taken. If the restore fails, the error is logged and the record already parsed in memory is
    // still returned.
    if (previous && kept) {
        std::string error;
        if (!folder.RestorePrevious(SAVE_FILE_NAME, &error))
            tw::Log::Error(
                tw::Format("<color=red>Could not restore the previous save file: {0}</color>", error));
        tw::Log::Warning(tw::Format(
            "<color=yellow>Using the previous good version of the save file ({0}).</color>", previousName));
        return previous;
    }
    // The damaged file could not be moved, so the previous record is used from memory and the
    // files stay as they are.
    if (previous) return previous;
    tw::Log::Warning("<color=yellow>No earlier good version of the save file: starting a new game.</color>");
    return nullptr;
}

// The returned reference is `local` itself, so it is valid only as long as the caller's record.
GameStatsData& SaveLoadManager::MergedSaves(GameStatsData& local, const GameStatsData& cloud) {
    return local.MergeFrom(cloud);
}

// -- Preferences

void SaveLoadManager::SetConsentGiven(bool consentGranted) {
    SetFlag(CONSENT_KEY, consentGranted);
}
// The result says whether a choice was stored, `choice` what it was: true with `choice` false is a
// stored refusal, while false means nothing was stored yet.
bool SaveLoadManager::GetConsentChosen(bool& choice) {
    return StoredFlag(CONSENT_KEY, choice);
}
void SaveLoadManager::SetGDPRRequired(bool required) {
    SetFlag(GDPR_REQUIRED_KEY, required);
}
bool SaveLoadManager::GetGDPRRequiredSet(bool& required) {
    return StoredFlag(GDPR_REQUIRED_KEY, required);
}
void SaveLoadManager::SetLaunchedAtLeastOnce() {
    Preferences().SetInt(FIRST_LAUNCH, 1);
}
// Tests only that the key is present, so it stays true until SetLaunchedAtLeastOnce runs; read it
// before calling that.
bool SaveLoadManager::GetFirstLaunch() {
    return !Preferences().HasKey(FIRST_LAUNCH);
}
void SaveLoadManager::SetMostRecentLevel(int lvl) {
    Preferences().SetInt(STARTING_LEVEL, lvl);
}
int SaveLoadManager::GetMostRecentLevel() {
    return Preferences().GetInt(STARTING_LEVEL).value_or(0);
}
void SaveLoadManager::ApplyLanguage(int language) {
    Preferences().SetInt(LANGUAGE_KEY, language);
}
// With nothing stored, `language` becomes 1 and the result is false, so a caller can tell the
// default from a stored English.
bool SaveLoadManager::SetLanguage(int& language) {
    language = Preferences().GetInt(LANGUAGE_KEY).value_or(kEnglish);
    return Preferences().HasKey(LANGUAGE_KEY);
}
void SaveLoadManager::SetLastTimeAdWasWatched(const std::string& time) {
    Preferences().SetString(TIME_AD_LAST_WATCHED, time);
    tw::Log::Info("<color=cyan>SAVED: Time: " + time + "</color>");
}
std::optional<std::string> SaveLoadManager::GetLastTimeAdWasWatched() {
    return Preferences().GetString(TIME_AD_LAST_WATCHED);
}
void SaveLoadManager::SetMusic(bool state) {
    SetFlag(MUSIC_KEY, state);
}
bool SaveLoadManager::GetMusicState() {
    return SwitchOn(MUSIC_KEY);
}
void SaveLoadManager::SetAntiAliasing(bool state) {
    SetFlag(ANTI_ALIASING_KEY, state);
}
// `unset` applies only when the key is absent: a stored 0 gives false even if `unset` is true.
bool SaveLoadManager::GetAntiAliasingState(bool unset) {
    bool on = false;
    return StoredFlag(ANTI_ALIASING_KEY, on) ? on : unset;
}
void SaveLoadManager::SetHighQuality(bool state) {
    SetFlag(HIGH_QUALITY_KEY, state);
}
bool SaveLoadManager::GetHighQualityState(bool unset) {
    bool on = false;
    return StoredFlag(HIGH_QUALITY_KEY, on) ? on : unset;
}
void SaveLoadManager::SetHaptics(bool state) {
    SetFlag(HAPTICS_KEY, state);
}
bool SaveLoadManager::GetHapticsState() {
    return SwitchOn(HAPTICS_KEY);
}
void SaveLoadManager::SetSounds(bool state) {
    SetFlag(SFX_KEY, state);
}
bool SaveLoadManager::GetSoundsState() {
    return SwitchOn(SFX_KEY);
}
// Replaces the stored count; adding to it is up to the caller, starting from the 0 the getter
// gives when nothing is stored.
void SaveLoadManager::SetAndroidPromptCount(int num) {
    Preferences().SetInt(NUM_RATING_PROMPTS_ANDROID, num);
}
int SaveLoadManager::GetAndroidPromptCount() {
    return Preferences().GetInt(NUM_RATING_PROMPTS_ANDROID).value_or(0);
}

}  // namespace BrassOwl::SaveLoad
