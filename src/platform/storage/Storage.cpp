/*
 * Holds the one Storage of the process, created on first use or replaced by Use.
 */
#include "platform/storage/Storage.h"

namespace tw {

namespace {
std::unique_ptr<Storage>& Instance() {
    static std::unique_ptr<Storage> instance;
    return instance;
}
}  // namespace

Storage::Storage(StorageLocations locations)
    : locations_(std::move(locations)),
      data_(locations_.DataFolder),
      config_(locations_.ConfigFolder),
      preferences_(config_, kPreferencesFile, &writer_) {}

Storage& Storage::Current() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<Storage>(StorageLocations::Resolve("", ""));
    return *instance;
}

Storage& Storage::Use(StorageLocations locations) {
    auto& instance = Instance();
    // The new storage is built before the assignment destroys the old one, whose writer then
    // finishes its queue.
    instance = std::make_unique<Storage>(std::move(locations));
    return *instance;
}

}  // namespace tw
