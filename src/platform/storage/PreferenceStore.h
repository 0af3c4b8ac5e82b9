#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/storage/FileStore.h"
#include "platform/storage/FileWriter.h"

namespace tw {

// Small settings by key: 32-bit integers and strings, kept as one JSON object in one file. Every change is
// written through at once (an atomic replace of the whole file), so a setting survives a crash right after
// it was made. A damaged file is moved aside and the store starts empty. Main thread only.
//
// With a writer, the file is replaced on the writer's thread (the setter returns once it is queued, and a
// failure is logged from there); without one, before the setter returns.
class PreferenceStore {
public:
    PreferenceStore(FileStore& folder, std::string fileName, FileWriter* writer = nullptr);

    bool HasKey(std::string_view key);
    // The value when the key holds one of that kind, nullopt otherwise (absent, or of the other kind).
    std::optional<int> GetInt(std::string_view key);
    std::optional<std::string> GetString(std::string_view key);

    // Each returns whether the store reached the disk (or, with a writer, the writer's queue).
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    const std::string& FileName() const { return fileName_; }

    static constexpr size_t kMaxFileBytes = 1 << 20;

private:
    void LoadOnce();
    bool Flush();

    FileStore& folder_;
    std::string fileName_;
    FileWriter* writer_;
    nlohmann::json values_ = nlohmann::json::object();
    bool loaded_ = false;
};

}  // namespace tw
