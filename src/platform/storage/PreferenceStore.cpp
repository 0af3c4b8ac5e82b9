/*
 * Serves settings from a JSON object in memory and writes the whole object back after each change.
 * The first access by key runs LoadOnce, so the file is read before this store queues its first
 * write. A setter changes the object, then Flush dumps it and hands the text to the writer or
 * straight to the folder. The value in memory must remain a JSON object, since adding or erasing a
 * key in an array or a string throws.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/content/JsonDocument.h"
#include "platform/os/Log.h"
#include "platform/reflect/JsonNumbers.h"

namespace tw {

PreferenceStore::PreferenceStore(FileStore& folder, std::string fileName, FileWriter* writer)
    : folder_(folder), fileName_(std::move(fileName)), writer_(writer) {}

void PreferenceStore::LoadOnce() {
    if (loaded_) return;
    // Set before the read, so a missing, unreadable or damaged file is tried once and not again on
    // each access.
    loaded_ = true;
    ReadResult read = folder_.Read(fileName_, kMaxFileBytes);
    if (read.Status == ReadStatus::Missing) return;
    if (read.Status == ReadStatus::Failed || read.Status == ReadStatus::NotAFile) {
        // The settings in it may be fine: the file stays as it is and is not written this session.
        Log::Warning("Preferences " + folder_.PathOf(fileName_).string() + " cannot be read (" + read.Error +
                     "); it is left as it is, and settings changed now are not saved");
        return;
    }
    std::string problem = read.Error;
    if (read.Ok()) {
        std::optional<JsonDocument> doc =
            JsonDocument::Parse(std::move(read.Text), fileName_, problem, kMaxFileBytes);
        if (doc && doc->Root().is_object()) {
            values_ = doc->Root();
            return;
        }
        // Valid JSON such as [1, 2] parses but holds no keys, so it is handled like a damaged
        // file.
        if (doc) problem = doc->ErrorAt(fileName_, "", "expected a JSON object of settings");
    }
    std::optional<std::string> kept = folder_.MoveAside(fileName_, "damaged");
    Log::Warning("Preferences " + folder_.PathOf(fileName_).string() + " could not be used (" + problem +
                 "); starting with default settings" + (kept ? "; the old file is kept as " + *kept : ""));
}

bool PreferenceStore::HasKey(std::string_view key) {
    LoadOnce();
    return values_.contains(key);
}

std::optional<int> PreferenceStore::GetInt(std::string_view key) {
    LoadOnce();
    auto it = values_.find(key);
    int value = 0;
    if (it == values_.end() || !ReadJsonNumber(*it, value)) return std::nullopt;
    return value;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
    LoadOnce();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    LoadOnce();
    // The new value stays in memory even when Flush returns false, so later reads in this session
    // still see it.
    values_[std::string(key)] = value;
    return Flush();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    LoadOnce();
    values_[std::string(key)] = std::string(value);
    return Flush();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    LoadOnce();
    values_.erase(std::string(key));
    return Flush();
}

bool PreferenceStore::DeleteAll() {
    LoadOnce();
    // An empty object rather than null: a null would be dumped as the text null, which LoadOnce
    // rejects at the next start.
    values_ = nlohmann::json::object();
    return Flush();
}

bool PreferenceStore::Flush() {
    if (folder_.IsWriteProtected(fileName_)) return false;  // said when it was read
    std::string error;
    // Text that is not valid UTF-8 is replaced rather than refused: a setting is never lost to an exception.
    std::string text = values_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (writer_) {
        // The handler runs later on the worker thread and captures nothing, so it does not depend
        // on this object.
        writer_->Write(folder_, fileName_, std::move(text),
                       [](const std::string& e) { Log::Error("Preferences could not be saved: " + e); });
        return true;
    }
    if (folder_.Write(fileName_, text, &error)) return true;
    Log::Error("Preferences could not be saved: " + error);
    return false;
}

}  // namespace tw
