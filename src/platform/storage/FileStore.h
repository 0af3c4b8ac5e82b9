#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/WholeFile.h"

namespace tw {

// Whole files in one folder, addressed by plain names. A name can never reach outside the folder: it is one
// path component, not "." or "..", without '/', NUL or a leading dot (the store's own work files are hidden).
//
// Every write replaces the file atomically: the text goes to a hidden temporary file in the same folder,
// which is flushed to disk (fsync) and renamed over the old file, and the folder is flushed too. A crash or
// power cut at any moment leaves either the old or the new text, never a torn one. With keepPrevious, the
// version being replaced stays beside it as "<name>.bak" (hard-linked, so keeping it costs no copy).
//
// A file that could not be read for a reason other than its content (Failed: permission, I/O error;
// NotAFile: a folder, FIFO or device at its name) is never written over in this process: Write refuses it,
// so what it holds is not lost to a new game. Stale work files of any kind (a folder, a FIFO, a link left
// at a temporary's name) are cleared before a write.
//
// The folder is created (private to the user, 0700) on the first write. Main thread; costs one fsync of the
// file and one of the folder per write.
class FileStore {
public:
    explicit FileStore(std::filesystem::path folder, bool keepPrevious = true);

    static bool IsValidName(std::string_view name);
    static std::string PreviousName(std::string_view name) { return std::string(name) + ".bak"; }

    const std::filesystem::path& Folder() const { return folder_; }
    // The full path of a valid name; empty for an invalid one.
    std::filesystem::path PathOf(std::string_view name) const;

    // Reads the whole file, refusing (TooLarge) one of more than maxBytes without reading it.
    ReadResult Read(std::string_view name, size_t maxBytes) const;
    // Whether a read of the name failed for a reason other than its content, so writes to it are refused.
    bool IsWriteProtected(std::string_view name) const;
    bool Write(std::string_view name, std::string_view text, std::string* error = nullptr);
    bool Exists(std::string_view name) const;
    // Removes the file and its kept previous version; true when neither is left.
    bool Delete(std::string_view name, std::string* error = nullptr);

    // Renames the file to "<name>.<tag>-<date>-<time>" (a counter added if that is taken), so that a damaged
    // file is kept for the player or a bug report but no longer read. Returns the new name.
    std::optional<std::string> MoveAside(std::string_view name, std::string_view tag,
                                         std::string* error = nullptr);
    // Makes the kept previous version the current file again (atomically); false when there is none.
    bool RestorePrevious(std::string_view name, std::string* error = nullptr);

    // Names of the regular files in the folder (valid names only, kept previous versions excluded), sorted.
    std::vector<std::string> List() const;

    bool EnsureFolder(std::string* error = nullptr);

private:
    bool Replace(std::string_view name, std::string_view text, bool keepPrevious, std::string* error);
    bool SyncFolder(std::string* error) const;

    struct Unreadable;

    std::filesystem::path folder_;
    bool keepPrevious_;
    std::shared_ptr<Unreadable> unreadable_;  // shared so that the store stays copyable
};

}  // namespace tw
