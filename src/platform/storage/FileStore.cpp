/*
 * Keeps named files in one folder and swaps in new text by rename. Write and RestorePrevious both
 * end in Replace, which fills and syncs a temporary, may give the current version a second name,
 * renames the temporary into place and syncs the folder. Read records the names it could not read
 * and Replace checks that record before it touches the disk, so a failed read blocks later writes
 * through this store and its copies. Names must pass IsValidName before they become paths. Errors
 * come back as text through an optional string.
 */
#include "platform/storage/FileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <utility>

namespace tw {

// Guarded: a writer thread may write while the main thread reads.
struct FileStore::Unreadable {
    mutable std::mutex mutex;
    std::set<std::string, std::less<>> names;
};

namespace {

constexpr size_t kMaxNameBytes = 200;  // leaves room for the suffixes of work files within NAME_MAX

void SetError(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}

// Reads errno, so it must run right after the failing call, before an unlink or close can
// overwrite the value.
std::string ErrnoText(std::string_view action, const std::filesystem::path& path) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errno);
}

// Owns one descriptor and closes it once. A negative value means there is nothing to close, so the
// result of a failed open can be wrapped and then tested through Get.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, perhaps after the system had reused it for another
    // file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// write may take only part of the text, so the loop goes on from where it stopped: 10 bytes with 4
// taken leaves p at byte 4 and left at 6. Empty text makes no call and succeeds.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool Fsync(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Whatever a crash or another program left at a work file's name: a file, a link (not followed), a FIFO or
// a whole folder.
void ClearStale(const std::filesystem::path& path) {
    std::error_code ec;
    // The error code keeps remove_all from throwing. Whatever could not be removed makes the
    // exclusive open or the link that follows fail instead.
    std::filesystem::remove_all(path, ec);
}

}  // namespace

FileStore::FileStore(std::filesystem::path folder, bool keepPrevious)
    : folder_(std::move(folder)), keepPrevious_(keepPrevious), unreadable_(std::make_shared<Unreadable>()) {}

bool FileStore::IsValidName(std::string_view name) {
    // The empty check must come first, because front() on an empty view is undefined.
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0' || c == '\\'; });
}

std::filesystem::path FileStore::PathOf(std::string_view name) const {
    if (!IsValidName(name)) return {};
    return folder_ / std::string(name);
}

bool FileStore::EnsureFolder(std::string* error) {
    if (folder_.empty()) return SetError(error, "no folder configured"), false;
    std::filesystem::path partial;
    // mkdir makes one level at a time: for /a/b the calls are /, /a and /a/b. EEXIST is also the
    // answer for a plain file at that name, which is why the result is checked with stat
    // afterwards.
    for (const auto& part : folder_) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return SetError(error, ErrnoText("cannot create folder", partial)), false;
    }
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return SetError(error, "not a folder: " + folder_.string()), false;
    return true;
}

bool FileStore::SyncFolder(std::string* error) const {
    // A rename or unlink changes the folder's entries rather than the file, so the folder itself
    // has to be synced for the change to survive a power cut.
    Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || !Fsync(dir.Get()))
        return SetError(error, ErrnoText("cannot flush folder", folder_)), false;
    return true;
}

ReadResult FileStore::Read(std::string_view name, size_t maxBytes) const {
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) {
        ReadResult result;
        result.Error = "invalid file name '" + std::string(name) + "'";
        return result;
    }
    ReadResult result = ReadWholeFile(path, maxBytes);
    // A missing file is not recorded, so it can still be created by a later write. Once recorded,
    // a name stays in the set.
    if (result.Status == ReadStatus::Failed || result.Status == ReadStatus::NotAFile) {
        std::lock_guard lock(unreadable_->mutex);
        unreadable_->names.emplace(name);
    }
    return result;
}

bool FileStore::IsWriteProtected(std::string_view name) const {
    std::lock_guard lock(unreadable_->mutex);
    return unreadable_->names.contains(name);
}

bool FileStore::Exists(std::string_view name) const {
    const std::filesystem::path path = PathOf(name);
    struct stat st {};
    // stat follows links, so a link to nothing counts as absent, while a folder at the name counts
    // as present.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool FileStore::Write(std::string_view name, std::string_view text, std::string* error) {
    return Replace(name, text, keepPrevious_, error);
}

bool FileStore::Replace(std::string_view name, std::string_view text, bool keepPrevious, std::string* error) {
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) return SetError(error, "invalid file name '" + std::string(name) + "'"), false;
    // This comes before the first change on disk, so a refused write leaves the folder, the work
    // files and the previous version as they were.
    if (IsWriteProtected(name))
        return SetError(error, path.string() + " could not be read, so it is left untouched and not written"),
               false;
    if (!EnsureFolder(error)) return false;

    // A fixed work name: a crash leaves at most one stale temporary, which the next write clears.
    const std::filesystem::path temp = folder_ / ("." + std::string(name) + ".tmp");
    ClearStale(temp);
    {
        // O_EXCL makes the open fail if something has reappeared at the name since ClearStale,
        // rather than writing into it.
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.Get() < 0) return SetError(error, ErrnoText("cannot create", temp)), false;
        // The text has to be on disk before the rename; otherwise a power cut could leave the main
        // name on an empty or partial file.
        if (!WriteAll(fd.Get(), text) || !Fsync(fd.Get())) {
            SetError(error, ErrnoText("cannot write", temp));
            ::unlink(temp.c_str());
            return false;
        }
        // Release comes first so that the destructor does not close the number again. The result
        // matters because some file systems report a late write error only at close.
        if (::close(fd.Release()) != 0) {
            SetError(error, ErrnoText("cannot write", temp));
            ::unlink(temp.c_str());
            return false;
        }
    }

    if (keepPrevious && Exists(name)) {
        // Point "<name>.bak" at the current version without ever leaving the main name absent.
        const std::filesystem::path previous = folder_ / PreviousName(name);
        const std::filesystem::path previousTemp = folder_ / ("." + PreviousName(name) + ".tmp");
        ClearStale(previousTemp);
        // The hard link gives the current file a second name. The final rename only points the
        // main name at the new file, so the old text lives on under the previous name.
        if (::link(path.c_str(), previousTemp.c_str()) == 0) {
            if (::rename(previousTemp.c_str(), previous.c_str()) != 0) ::unlink(previousTemp.c_str());
        } else {
            // File systems without hard links (some synced or FAT folders): keep a copy instead.
            ReadResult old = Read(name, SIZE_MAX / 2);
            // Passing false for keepPrevious stops the recursion after one level. A failed copy is
            // ignored, and the new text is still written.
            if (old.Ok()) Replace(PreviousName(name), old.Text, false, nullptr);
        }
    }

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot replace", path));
        ::unlink(temp.c_str());
        return false;
    }
    // The new text is already in place here, so false means that the folder flush failed, not that
    // the old text is back.
    return SyncFolder(error);
}

bool FileStore::Delete(std::string_view name, std::string* error) {
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) return SetError(error, "invalid file name '" + std::string(name) + "'"), false;
    bool ok = true;
    // The kept version first: a kill between the two leaves the current file whole, not only the older one.
    for (const auto& p : {folder_ / PreviousName(name), path}) {
        // A file that is already absent counts as deleted. After a real failure the loop still
        // tries the other file, and error keeps the last failure.
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
            SetError(error, ErrnoText("cannot delete", p));
            ok = false;
        }
    }
    struct stat st {};
    // A folder that was never created needs no sync. The result reports the unlinks alone, so a
    // failed sync does not change it.
    if (::stat(folder_.c_str(), &st) == 0) SyncFolder(nullptr);
    return ok;
}

std::optional<std::string> FileStore::MoveAside(std::string_view name, std::string_view tag,
                                                std::string* error) {
    // The kept previous version is not touched, so RestorePrevious can still use it afterwards.
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) return SetError(error, "invalid file name '" + std::string(name) + "'"), std::nullopt;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string(name) + "." + std::string(tag) + "-" + stamp;
    // The first try is base itself, then base-1 up to base-999; a taken name moves on to the next
    // number.
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        const std::filesystem::path target = folder_ / candidate;
        // link + unlink instead of rename: never replaces an earlier kept file of the same name.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            SyncFolder(nullptr);
            return candidate;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return SetError(error, ErrnoText("cannot move aside", path)), std::nullopt;
        // No hard links here: a plain rename, after checking the name is free.
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            SyncFolder(nullptr);
            return candidate;
        }
        return SetError(error, ErrnoText("cannot move aside", path)), std::nullopt;
    }
    return SetError(error, "no free name to keep " + path.string()), std::nullopt;
}

bool FileStore::RestorePrevious(std::string_view name, std::string* error) {
    if (!IsValidName(name)) return SetError(error, "invalid file name '" + std::string(name) + "'"), false;
    ReadResult previous = Read(PreviousName(name), SIZE_MAX / 2);
    if (!previous.Ok()) return SetError(error, previous.Error), false;
    // Passing false keeps the current text, which may be damaged, from taking the place of the
    // previous version being restored.
    return Replace(name, previous.Text, false, error);
}

std::vector<std::string> FileStore::List() const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view n = entry->d_name;
        // The store's work files start with a dot, so IsValidName drops them here; files put aside
        // by MoveAside are listed if their new name is valid.
        if (!IsValidName(n) || (keepPrevious_ && n.ends_with(".bak"))) continue;
        struct stat st {};
        if (::stat((folder_ / std::string(n)).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(n);
    }
    ::closedir(dir);
    // readdir promises no order, so sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tw
