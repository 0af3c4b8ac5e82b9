#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/content/AssetKinds.h"
#include "platform/os/WholeFile.h"
#include "platform/render/GpuGarbage.h"

namespace tw {

namespace {
std::atomic<uint64_t> g_contentGeneration{0};
}  // namespace

uint64_t Texture::ContentGeneration() {
    return g_contentGeneration.load(std::memory_order_relaxed);
}

Texture::Texture(int width, int height, Format format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(
          static_cast<size_t>(width_) * static_cast<size_t>(height_) * (format == Format::Rgba8 ? 4u : 1u),
          0) {
    MarkAllDirty();
}

Texture::~Texture() {
    if (gpu_.name) GpuGarbage::Texture(gpu_.context, gpu_.name);
}

void Texture::MarkDirty(int x, int y, int w, int h) {
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    const int x1 = std::clamp(x + w, 0, width_), y1 = std::clamp(y + h, 0, height_);
    if (x0 >= x1 || y0 >= y1) return;
    g_contentGeneration.fetch_add(1, std::memory_order_relaxed);
    if (gpu_.dirtyX0 >= gpu_.dirtyX1) {
        gpu_.dirtyX0 = x0, gpu_.dirtyY0 = y0, gpu_.dirtyX1 = x1, gpu_.dirtyY1 = y1;
    } else {
        gpu_.dirtyX0 = std::min(gpu_.dirtyX0, x0), gpu_.dirtyY0 = std::min(gpu_.dirtyY0, y0);
        gpu_.dirtyX1 = std::max(gpu_.dirtyX1, x1), gpu_.dirtyY1 = std::max(gpu_.dirtyY1, y1);
    }
}

namespace {
constexpr size_t kMaxImageBytes = 64u << 20;
constexpr int kMaxImageSide = 8192;
}  // namespace

std::unique_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string& error) {
    // Read as every file is (a regular file, never a FIFO waited on), then decoded; a picture larger than
    // 8192 pixels a side is refused before its pixels are allocated.
    const ReadResult read = ReadWholeFile(file, kMaxImageBytes);
    if (!read.Ok()) {
        error = read.Error;
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(read.Text.data());
    const int size = static_cast<int>(read.Text.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels) || w > kMaxImageSide || h > kMaxImageSide) {
        error = w > kMaxImageSide || h > kMaxImageSide ? "larger than 8192 pixels a side"
                                                       : "cannot decode the image";
        return nullptr;
    }
    stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode the image";
        return nullptr;
    }
    auto t = std::make_unique<Texture>(w, h, Format::Rgba8);
    std::memcpy(t->Pixels(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    t->Name = file.string();
    // A raw image tiles its texture when its UV rectangle reaches past 1 (a scrolling background); a
    // sprite drawn with UVs inside 0..1 looks the same either way.
    t->Repeat = true;
    return t;
}

const Texture& Texture::White() {
    static const std::unique_ptr<Texture> white = [] {
        auto t = std::make_unique<Texture>(1, 1, Format::Rgba8);
        std::memset(t->Pixels(), 255, 4);
        t->Name = "white";
        return t;
    }();
    return *white;
}

namespace {
// PNG and JPEG files named by scene fields, decoded on the loader thread; sent to the GPU at first draw.
const bool g_registered = [] {
    AssetKinds::Register(Texture::AssetKind, [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<const void>(Texture::LoadFile(file, error));
    });
    return true;
}();
}  // namespace

}  // namespace tw
