/*
 * Loads content files through a loader registered per kind and keeps each result in a process-wide
 * cache. Load resolves the path, looks in the cache, and on a miss runs the loader and stores what
 * it returns. One mutex guards both maps, but loaders run without it.
 */
#include "platform/content/AssetKinds.h"

#include <map>
#include <mutex>

#include "platform/content/ContentPaths.h"

namespace tw {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparison lets Load look up a string_view without building a string.
    std::map<std::string, AssetKinds::ContentLoader, std::less<>> loaders;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache;  // (kind, file)
};

Registry& Get() {
    // Built on first use, so registering during static initialisation works whatever the order of
    // the source files.
    static Registry registry;
    return registry;
}

}  // namespace

// Wraps a loader that needs no content paths, so that only one form is stored.
void AssetKinds::Register(std::string kind, Loader loader) {
    Register(std::move(kind), ContentLoader([loader = std::move(loader)](
                                                const ContentPaths&, const std::filesystem::path& file,
                                                std::string& error) { return loader(file, error); }));
}

void AssetKinds::Register(std::string kind, ContentLoader loader) {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    // A second registration replaces the loader, but assets already cached stay as they are.
    r.loaders[std::move(kind)] = std::move(loader);
}

bool AssetKinds::ReadContentFile(const ContentPaths& paths, const std::filesystem::path& file,
                                 std::string& name, std::string& text, std::string& error) {
    name = file.lexically_relative(paths.Root()).generic_string();
    std::string why;
    if (paths.Read(name, text, why)) return true;
    error = name + ": " + why;
    return false;
}

const void* AssetKinds::Load(std::string_view kind, const ContentPaths& paths, std::string_view path,
                             std::string& error) {
    auto file = paths.Resolve(path, error);
    if (!file) return nullptr;
    Registry& r = Get();
    // Copied under the lock, so a registration on another thread cannot replace it during the
    // call.
    ContentLoader loader;
    std::pair<std::string, std::string> key{std::string(kind), file->string()};
    {
        std::lock_guard lock(r.mutex);
        if (auto it = r.cache.find(key); it != r.cache.end()) return it->second.get();
        auto found = r.loaders.find(kind);
        if (found == r.loaders.end()) {
            error = "no loader for assets of kind \"" + std::string(kind) + "\"";
            return nullptr;
        }
        loader = found->second;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        error = "file \"" + std::string(path) + "\" not found in the content folder";
        return nullptr;
    }
    // Loaded outside the lock: a slow file must not stall the other thread's lookups.
    std::shared_ptr<const void> asset = loader(paths, *file, error);
    if (!asset) {
        if (error.empty()) error = "cannot read " + std::string(kind) + " \"" + std::string(path) + "\"";
        return nullptr;
    }
    std::lock_guard lock(r.mutex);
    // If two threads loaded the same file at once, the first result stored is kept, the other is
    // dropped, and both callers get the same pointer.
    return r.cache.emplace(std::move(key), std::move(asset)).first->second.get();
}

// Load hands out plain pointers whose assets the cache holds, so callers must not rely on them
// after this.
void AssetKinds::ClearCache() {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    r.cache.clear();
}

}  // namespace tw
