#pragma once
#include <memory>

#include "platform/storage/FileStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageLocations.h"

namespace tw {

// The game's files for this process: the data folder and the preference store, at the locations resolved
// at start-up. The game binary sets it from its command line before anything reads or writes; tests point it
// at a temporary folder. Main thread only.
class Storage {
public:
    explicit Storage(StorageLocations locations);

    // Configured from the environment (no command-line overrides) when nothing set it before.
    static Storage& Current();
    // Replaces the process's storage; references to the previous one become invalid.
    static Storage& Use(StorageLocations locations);

    const StorageLocations& Locations() const { return locations_; }
    FileStore& Data() { return data_; }
    PreferenceStore& Preferences() { return preferences_; }

    static constexpr const char* kPreferencesFile = "preferences.json";

private:
    StorageLocations locations_;
    FileStore data_;
    FileStore config_;
    PreferenceStore preferences_;
};

}  // namespace tw
