/*
 * Converts float stereo to 16-bit samples and streams them to a file behind a 44-byte header. Open
 * writes the header with a length of zero to reserve its place, Write appends samples and counts
 * frames, and Close rewrites the header with the final length before committing the file.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {
void Put16(std::vector<unsigned char>& out, uint16_t v) {
    // Low byte first, as WAV requires, whatever the machine's own byte order.
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutText(std::vector<unsigned char>& out, const char* text) {
    out.insert(out.end(), text, text + 4);
}
}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string& error) {
    Close();
    if (!file_.Open(path, error)) return false;
    rate_ = sampleRate;
    frames_ = 0;
    error_.clear();
    WriteHeader(false);
    return true;
}

void WavWriter::WriteHeader(bool atStart) {
    // Four bytes per frame, capped so that adding 36 below still fits in 32 bits.
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames_ * 4, 0xFFFFFFFFull - 36));
    std::vector<unsigned char> h;
    PutText(h, "RIFF");
    // Counts everything after these first 8 bytes: the other 36 header bytes and the samples.
    Put32(h, 36 + data);
    PutText(h, "WAVE");
    PutText(h, "fmt ");
    Put32(h, 16);
    Put16(h, 1);  // PCM
    Put16(h, 2);
    Put32(h, static_cast<uint32_t>(rate_));
    Put32(h, static_cast<uint32_t>(rate_) * 4);
    Put16(h, 4);
    Put16(h, 16);
    PutText(h, "data");
    Put32(h, data);
    if (atStart)
        file_.WriteAt(0, h.data(), h.size());
    else
        file_.Write(h.data(), h.size());
}

void WavWriter::Write(const float* samples, int frames) {
    if (!file_.IsOpen() || frames <= 0) return;
    std::vector<unsigned char> bytes(static_cast<size_t>(frames) * 4);
    for (int i = 0; i < 2 * frames; ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Clamped first, so the result stays within -32767 to 32767 and cannot wrap.
        const auto v = static_cast<int16_t>(std::lrint(s * 32767.0f));
        bytes[2 * static_cast<size_t>(i)] = static_cast<unsigned char>(v & 0xff);
        bytes[2 * static_cast<size_t>(i) + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
    }
    file_.Write(bytes.data(), bytes.size());
    frames_ += static_cast<uint64_t>(frames);
}

bool WavWriter::Close() {
    // With nothing open, the answer comes from the error text kept since the last Open.
    if (!file_.IsOpen()) return error_.empty();
    WriteHeader(true);
    return file_.Commit(error_);
}

}  // namespace tw
