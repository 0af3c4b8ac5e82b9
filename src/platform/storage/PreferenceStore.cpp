#include "platform/storage/PreferenceStore.h"

#include <limits>

#include "platform/os/Log.h"

namespace tw {

PreferenceStore::PreferenceStore(FileStore& folder, std::string fileName, FileWriter* writer)
    : folder_(folder), fileName_(std::move(fileName)), writer_(writer) {}

void PreferenceStore::LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    ReadResult read = folder_.Read(fileName_, kMaxFileBytes);
    if (read.Status == ReadStatus::Missing) return;
    std::string problem = read.Error;
    if (read.Ok()) {
        nlohmann::json parsed = nlohmann::json::parse(read.Text, nullptr, false);
        if (parsed.is_object()) {
            values_ = std::move(parsed);
            return;
        }
        problem = "not a JSON object";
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
    if (it == values_.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
    LoadOnce();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    LoadOnce();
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
    values_ = nlohmann::json::object();
    return Flush();
}

bool PreferenceStore::Flush() {
    std::string error;
    // Text that is not valid UTF-8 is replaced rather than refused: a setting is never lost to an exception.
    std::string text = values_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (writer_) {
        writer_->Write(folder_, fileName_, std::move(text),
                       [](const std::string& e) { Log::Error("Preferences could not be saved: " + e); });
        return true;
    }
    if (folder_.Write(fileName_, text, &error)) return true;
    Log::Error("Preferences could not be saved: " + error);
    return false;
}

}  // namespace tw
