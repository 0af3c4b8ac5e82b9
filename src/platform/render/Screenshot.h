#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

class Renderer;

// PNG files of the rendered picture, with alpha: transparent wherever nothing was drawn.
class Screenshot {
public:
    // Writes the renderer's current picture. False (and a log error naming the file) when it cannot.
    static bool Save(const Renderer& renderer, const std::filesystem::path& file);
    // Writes RGBA rows from the top.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba);
    // "trundleworks-2024-05-17_14-03-59.png" for that local time; a second shot in the same second gets
    // "-2", "-3", ... so nothing is overwritten.
    static std::filesystem::path DatedPath(const std::filesystem::path& folder, std::time_t when);
};

}  // namespace tw
