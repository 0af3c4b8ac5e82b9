/*
 * Replaces files through a temporary and a rename, and reads files up to a size limit. A
 * ReplacingFile goes through Open, any number of writes, then Commit; the writes return nothing,
 * because the first error is stored and makes later writes do nothing until Commit reports it. The
 * open descriptor also marks that a temporary exists, which is how Abandon and the destructor know
 * whether to remove one.
 */
#include "platform/os/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw {

namespace {

// Call straight after the failing system call, because errno is read here.
std::string ErrnoText(std::string_view action, const std::filesystem::path& path) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Abandon();
}

bool ReplacingFile::Open(const std::filesystem::path& path, std::string& error) {
    Abandon();
    struct stat st {};
    // lstat looks at a link itself, where stat would report the file it points to.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error =
            path.string() + " is not a regular file (a folder, link, FIFO or device), so it is not replaced";
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    path_ = path;
    // The temporary shares the target's folder because rename cannot cross file systems. For
    // "a/shot.png" in process 42 it is "a/.shot.png.tmp-42".
    temp_ = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);  // a stale one of any kind
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = ErrnoText("cannot create", temp_);
        return false;
    }
    errno_ = 0;
    return true;
}

void ReplacingFile::Write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    // A write may take only part of the data, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    while (fd_ >= 0 && errno_ == 0 && size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno != EINTR) errno_ = errno;
            continue;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void ReplacingFile::WriteAt(size_t offset, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (fd_ >= 0 && errno_ == 0 && size > 0) {
        // pwrite leaves the file position alone, so later calls to Write still append.
        const ssize_t n = ::pwrite(fd_, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno != EINTR) errno_ = errno;
            continue;
        }
        p += n;
        offset += static_cast<size_t>(n);
        size -= static_cast<size_t>(n);
    }
}

bool ReplacingFile::Commit(std::string& error) {
    if (fd_ < 0) {
        error = path_.string() + ": nothing was opened to write";
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content. The descriptor is closed even after an error, and the earliest error is
    // the one reported.
    if (errno_ == 0 && ::fsync(fd_) != 0) errno_ = errno;
    if (::close(fd_) != 0 && errno_ == 0) errno_ = errno;
    // From here Abandon does nothing, so the destructor leaves the committed file alone.
    fd_ = -1;
    if (errno_ == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) errno_ = errno;
    if (errno_ != 0) {
        error = "cannot write " + path_.string() + ": " + std::strerror(errno_);
        ::unlink(temp_.c_str());
        return false;
    }
    return true;
}

void ReplacingFile::Abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
    ReplacingFile file;
    if (!file.Open(path, error)) return false;
    file.Write(text.data(), text.size());
    return file.Commit(error);
}

ReadResult ReadWholeFile(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.Status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.Error = ErrnoText("cannot open", path);
        return result;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Status starts as Failed, so this return and the one after a read error set only the message.
    // Asking the descriptor, not the path, describes the very file that was opened.
    if (::fstat(fd, &st) != 0) {
        result.Error = ErrnoText("cannot read", path);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Status = ReadStatus::NotAFile;
        result.Error = path.string() + " is not a regular file";
        return result;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        result.Status = ReadStatus::TooLarge;
        result.Error = path.string() + " holds " + std::to_string(st.st_size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " allowed";
        return result;
    }
    // The spare byte lets the end be noticed without growing: a 10-byte file fills 10 of 11 bytes,
    // and the next read returns 0.
    std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // A full buffer of maxBytes + 1 proves the file too large. With a limit of 100 and a
            // file that grows past its reported 60 bytes, the buffer goes from 61 to 101, then
            // reading stops.
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() * 2));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.Error = ErrnoText("cannot read", path);
            return result;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        result.Status = ReadStatus::TooLarge;
        result.Error = path.string() + " holds more than the " + std::to_string(maxBytes) + " bytes allowed";
        return result;
    }
    text.resize(got);
    result.Status = ReadStatus::Ok;
    result.Text = std::move(text);
    return result;
}

}  // namespace tw
