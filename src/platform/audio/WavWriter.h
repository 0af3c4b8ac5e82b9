#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tw {

// Writes 16-bit stereo PCM WAV, the header completed on Close (or destruction). Main thread.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::filesystem::path& path, int sampleRate);
    void Write(const float* interleavedStereo, int frames);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    uint64_t Frames() const { return frames_; }

private:
    void WriteHeader();
    std::FILE* file_ = nullptr;
    int rate_ = 48000;
    uint64_t frames_ = 0;
};

}  // namespace tw
