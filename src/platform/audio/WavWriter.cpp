#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {
void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v));
    Put16(f, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    rate_ = sampleRate;
    frames_ = 0;
    WriteHeader();
    return true;
}

void WavWriter::WriteHeader() {
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames_ * 4, 0xFFFFFFFFull - 36));
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, file_);
    Put32(file_, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    Put32(file_, 16);
    Put16(file_, 1);  // PCM
    Put16(file_, 2);
    Put32(file_, static_cast<uint32_t>(rate_));
    Put32(file_, static_cast<uint32_t>(rate_) * 4);
    Put16(file_, 4);
    Put16(file_, 16);
    std::fwrite("data", 1, 4, file_);
    Put32(file_, data);
}

void WavWriter::Write(const float* samples, int frames) {
    if (!file_ || frames <= 0) return;
    std::vector<unsigned char> bytes(static_cast<size_t>(frames) * 4);
    for (int i = 0; i < 2 * frames; ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        const auto v = static_cast<int16_t>(std::lrint(s * 32767.0f));
        bytes[2 * static_cast<size_t>(i)] = static_cast<unsigned char>(v & 0xff);
        bytes[2 * static_cast<size_t>(i) + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    frames_ += static_cast<uint64_t>(frames);
}

void WavWriter::Close() {
    if (!file_) return;
    WriteHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace tw
