/*
 * Chooses the content root and turns content paths into files beneath it. Find gathers the
 * environment and the executable's location and passes them to Search, which tries the sources in
 * order and builds the object through At, so root_ is a canonical path. Resolve depends on that
 * for its containment test, and Read goes through Resolve before it opens a file. Failures come
 * back as nullopt or false with the reason in a string.
 */
#include "platform/content/ContentPaths.h"

#include <cstdlib>
#include <system_error>

#include "platform/os/WholeFile.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// With an error_code a candidate that is missing or cannot be examined counts as false instead of
// throwing, so the search goes on.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::optional<ContentPaths> ContentPaths::At(const fs::path& folder, std::string& error) {
    std::error_code ec;
    // Resolves symlinks and requires the folder to exist. Resolve compares canonical paths with
    // this root, so a root kept with a symlink in it would make files inside look outside.
    fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec)) {
        error = "content folder \"" + folder.string() + "\" not found";
        return std::nullopt;
    }
    return ContentPaths(std::move(root));
}

std::optional<ContentPaths> ContentPaths::Search(std::string_view setting, const char* environment,
                                                 const fs::path& executableDir, std::string& error,
                                                 std::string_view dataDirs) {
    // A folder given explicitly settles the search even when it fails: a mistyped path is reported
    // instead of other content being used in its place.
    if (!setting.empty()) {
        auto paths = At(fs::path(setting), error);
        if (!paths) error += " (given by --content)";
        return paths;
    }
    if (environment && *environment) {
        auto paths = At(fs::path(environment), error);
        if (!paths) error += " (given by TW_CONTENT_DIR)";
        return paths;
    }
    // Walking up finds the source tree's content/ from any build folder; share/ finds an installed copy
    // wherever its prefix was moved to.
    for (fs::path dir = executableDir; !dir.empty(); dir = dir.parent_path()) {
        for (const fs::path& candidate : {dir / "content", dir / "share" / "trundleworks"})
            if (IsFile(candidate / "build.json")) return At(candidate, error);
        // The parent of "/" is "/" itself, so the empty-path test alone would not end the loop.
        if (dir == dir.parent_path()) break;
    }
    // For "/a:/b" start is 0, then 3, then 6, which is past the size of 5 and ends the loop. Empty
    // and relative entries fail the is_absolute test and are skipped.
    for (size_t start = 0; start <= dataDirs.size();) {
        size_t end = dataDirs.find(':', start);
        if (end == std::string_view::npos) end = dataDirs.size();
        const fs::path dir(dataDirs.substr(start, end - start));
        if (dir.is_absolute() && IsFile(dir / "trundleworks" / "build.json"))
            return At(dir / "trundleworks", error);
        start = end + 1;
    }
    error = "no content folder found near \"" + executableDir.string() +
            "\" nor in XDG_DATA_DIRS: give --content DIR or set TW_CONTENT_DIR";
    return std::nullopt;
}

std::optional<ContentPaths> ContentPaths::Find(std::string_view setting, std::string& error) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    return Search(setting, std::getenv("TW_CONTENT_DIR"), ec ? fs::current_path(ec) : exe.parent_path(),
                  error, dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
}

std::optional<fs::path> ContentPaths::Resolve(std::string_view path, std::string& why) const {
    if (path.empty()) {
        why = "empty content path";
        return std::nullopt;
    }
    // System calls end a path at the first NUL, so the file opened would not be the one checked
    // here.
    if (path.find('\0') != std::string_view::npos) {
        why = "content path contains a NUL byte";
        return std::nullopt;
    }
    const fs::path relative(path);
    if (relative.is_absolute()) {
        why = "absolute path \"" + std::string(path) + "\": write it relative to the content folder";
        return std::nullopt;
    }
    // Compares whole components, so a name such as "a..b.json" passes.
    for (const auto& part : relative)
        if (part == "..") {
            why = "content path \"" + std::string(path) +
                  "\" contains \"..\": it must stay inside the content folder";
            return std::nullopt;
        }
    std::error_code ec;
    // Follows symlinks in the part that exists and normalizes the rest as text, so a path to a
    // missing file still resolves.
    fs::path full = fs::weakly_canonical(root_ / relative, ec);
    if (ec) {
        why = "content path \"" + std::string(path) + "\": " + ec.message();
        return std::nullopt;
    }
    // With root /c, the file /c/prefabs/a.json gives "prefabs/a.json", while a symlink to /etc/x
    // gives "../etc/x" and is refused. Going by components also keeps /c2 from passing as inside
    // /c.
    const fs::path inside = full.lexically_relative(root_);
    if (inside.empty() || *inside.begin() == "..") {
        why = "content path \"" + std::string(path) + "\" leads out of the content folder through a symlink";
        return std::nullopt;
    }
    return full;
}

bool ContentPaths::Read(std::string_view path, std::string& out, std::string& why) const {
    auto file = Resolve(path, why);
    if (!file) return false;
    ReadResult read = ReadWholeFile(*file, MaxFileBytes);
    switch (read.Status) {
        case ReadStatus::Ok:
            out = std::move(read.Text);
            return true;
        case ReadStatus::Missing:
            why = "file \"" + std::string(path) + "\" not found in the content folder";
            return false;
        case ReadStatus::NotAFile:
            why = "\"" + std::string(path) + "\" is not a regular file";
            return false;
        case ReadStatus::TooLarge:
            why =
                "\"" + std::string(path) + "\" is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB";
            return false;
        case ReadStatus::Failed:
            // Leaves the switch for the general message below, which carries the reader's own
            // reason.
            break;
    }
    why = "cannot read \"" + std::string(path) + "\": " + read.Error;
    return false;
}

}  // namespace tw
