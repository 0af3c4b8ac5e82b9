#pragma once
#include <memory>

#include "platform/storage/FileStore.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageLocations.h"

namespace tw {

// The game's files for this process: the data folder and the preference store, at the locations resolved
// at start-up. The game binary sets it from its command line before anything reads or writes; tests point it
// at a temporary folder. Main thread only.
//
// Saves and preferences are written behind the frame by Writer(); Flush() waits until they are on disk
// (before reading a file back, and before the process ends). Replacing or destroying the storage flushes.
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
    FileWriter& Writer() { return writer_; }
    void Flush() { writer_.Flush(); }

    static constexpr const char* kPreferencesFile = "preferences.json";

private:
    StorageLocations locations_;
    FileStore data_;
    FileStore config_;
    PreferenceStore preferences_;
    FileWriter writer_;  // last: it finishes its writes while the stores above still exist
};

}  // namespace tw
