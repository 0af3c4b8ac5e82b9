#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

class ContentPaths;

// Loaders for the assets that scene fields name by path (tw::AssetRef<T>), one per kind, and the cache
// that loads each file once. Loaders run on the scene loader's worker thread as well as on the main
// thread: they read and decode files only, and defer work that needs the main thread (GPU uploads) to
// first use.
class AssetKinds {
public:
    // Reads the file at `file` (already checked to be inside the content folder). On failure returns
    // null and says why in `error`.
    using Loader =
        std::function<std::shared_ptr<const void>(const std::filesystem::path& file, std::string& error)>;

    // For assets that name further assets by content path (a controller naming its clip files): the
    // loader also gets the content folder, to load those through Load.
    using ContentLoader = std::function<std::shared_ptr<const void>(
        const ContentPaths& paths, const std::filesystem::path& file, std::string& error)>;

    static void Register(std::string kind, Loader loader);
    static void Register(std::string kind, ContentLoader loader);
    template <class T>
    static void Register(
        std::function<std::shared_ptr<const T>(const std::filesystem::path&, std::string&)> load) {
        Register(T::AssetKind,
                 [load = std::move(load)](const std::filesystem::path& file, std::string& error) {
                     return std::shared_ptr<const void>(load(file, error));
                 });
    }

    // A kind read from one JSON file of the content folder by T::Parse(fileName, text, error) (returning
    // shared_ptr<const T>, null on error), registered under T::AssetKind; errors name the file by its
    // content path.
    template <class T>
    static bool RegisterParsed() {
        Register(T::AssetKind, ContentLoader([](const ContentPaths& paths, const std::filesystem::path& file,
                                                std::string& error) -> std::shared_ptr<const void> {
                     std::string name, text;
                     if (!ReadContentFile(paths, file, name, text, error)) return nullptr;
                     return T::Parse(name, std::move(text), error);
                 }));
        return true;
    }

    // The asset of `kind` at a content path: loaded on first request, then from the cache. Null with the
    // reason in `error` for an unknown kind, a path outside the content folder or a failed load.
    // Thread-safe.
    static const void* Load(std::string_view kind, const ContentPaths& paths, std::string_view path,
                            std::string& error);

    // The text of a file inside the content folder and its content path (`name`), or false with the reason.
    static bool ReadContentFile(const ContentPaths& paths, const std::filesystem::path& file,
                                std::string& name, std::string& text, std::string& error);

    // Forgets every cached asset. Only when no loaded scene refers to one (tests, shut-down).
    static void ClearCache();
};

}  // namespace tw
