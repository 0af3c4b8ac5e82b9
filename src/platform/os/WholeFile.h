#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// Missing: nothing at the path. TooLarge and NotAFile are faults of what is there (a player's file may be
// kept aside and replaced); Failed is the disk or the system refusing (permission, I/O error), which says
// nothing about the content, so such a file is left where it is.
enum class ReadStatus { Ok, Missing, TooLarge, NotAFile, Failed };

struct ReadResult {
    ReadStatus Status = ReadStatus::Failed;
    std::string Text;   // the whole content when Ok
    std::string Error;  // what went wrong otherwise (for the log)
    bool Ok() const { return Status == ReadStatus::Ok; }
};

// An output file the player asked for (a screenshot, a recording, a WAV), written as saves are: into a
// temporary beside it, flushed to disk, then renamed over it, so a failed write leaves the old file and a
// crash leaves no torn one. Only a regular file (or nothing) at the path is replaced: a FIFO, a device, a
// folder or a symlink there is refused before anything is written, never followed or blocked on.
// Errors name the path; nothing reaches the target until Commit succeeds.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();  // without a Commit: the temporary is removed, the target untouched
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open(const std::filesystem::path& path, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Appends; a failure is kept and reported by Commit.
    void Write(const void* data, size_t size);
    // Writes at an offset already written (a header completed at the end).
    void WriteAt(size_t offset, const void* data, size_t size);
    bool Commit(std::string& error);
    void Abandon();

private:
    std::filesystem::path path_, temp_;
    int fd_ = -1;
    int errno_ = 0;  // the first write error
};

// The whole of `text` through a ReplacingFile.
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text, std::string& error);

// Reads a whole regular file of at most maxBytes. Never blocks on a FIFO or a device (they are refused as
// NotAFile without being read) and never reads more than maxBytes + 1 bytes, even from a growing file.
ReadResult ReadWholeFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace tw
