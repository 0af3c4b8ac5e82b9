#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw {

// An image in memory and, once drawn, on the GPU. Pixels are rows from the top. Changing pixels marks the
// changed rectangle; the renderer uploads just that part before the next draw (the glyph atlas grows this
// way without re-sending the whole page).
class Texture {
public:
    static constexpr const char* AssetKind = "texture";
    enum class Format { Rgba8, R8 };
    Texture(int width, int height, Format format);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Format PixelFormat() const { return format_; }
    int BytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
    uint8_t* Pixels() { return pixels_.data(); }
    const uint8_t* Pixels() const { return pixels_.data(); }
    // Marks a rectangle as changed (merged with earlier marks until the next upload).
    void MarkDirty(int x, int y, int w, int h);
    void MarkAllDirty() { MarkDirty(0, 0, width_, height_); }
    // Goes up whenever any texture's pixels are marked changed (frames that look alike are skipped only
    // while it stands still).
    static uint64_t ContentGeneration();

    bool Repeat = false;  // wrap (tiled backgrounds) instead of clamping at the edges
    bool Smooth = true;   // linear filtering
    std::string Name;     // the file it came from

    // Decodes a PNG or JPEG file. Null and `error` set on failure.
    static std::unique_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string& error);
    // One white pixel: what an image without a texture samples.
    static const Texture& White();

    // Renderer state: the GL name, the context it was made in and the pending dirty rectangle.
    struct Gpu {
        uint32_t name = 0;
        uint64_t context = 0;
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // empty when x0 >= x1
    };
    Gpu& GpuHandle() const { return gpu_; }

private:
    int width_, height_;
    Format format_;
    std::vector<uint8_t> pixels_;
    mutable Gpu gpu_;
};

}  // namespace tw
