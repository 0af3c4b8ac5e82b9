#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/os/WholeFile.h"

namespace tw {

// Writes 16-bit stereo PCM WAV, the header completed on Close (or destruction). The file appears only
// when Close succeeds (ReplacingFile: a temporary renamed over it); a path that is not a regular file is
// refused at Open. Main thread.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with the reason in `error` when the file cannot be made.
    bool Open(const std::filesystem::path& path, int sampleRate, std::string& error);
    void Write(const float* interleavedStereo, int frames);
    // False (the reason in Error()) when anything written was lost: a full disk, an I/O error.
    bool Close();
    bool IsOpen() const { return file_.IsOpen(); }
    uint64_t Frames() const { return frames_; }
    const std::string& Error() const { return error_; }

private:
    void WriteHeader(bool atStart);
    ReplacingFile file_;
    int rate_ = 48000;
    uint64_t frames_ = 0;
    std::string error_;
};

}  // namespace tw
