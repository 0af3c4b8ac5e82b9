/*
 * Turns the renderer's picture into a PNG on disk, under a name that can carry the local time.
 * Save reads the pixels back and hands them to WritePng, which encodes the whole image in memory
 * before any file is replaced. Failures are logged and come back as false.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <system_error>

#include "platform/os/Log.h"
#include "platform/os/WholeFile.h"
#include "platform/render/Renderer.h"

namespace tw {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          const std::vector<uint8_t>& rgba) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    std::string error = "cannot encode the picture";
    // The tests run in order: a buffer shorter than width * height * 4 bytes stops here, before
    // the encoder could read past its end, and a failed encoding never reaches the file.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4 ||
        !stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) ||
        !ReplaceWholeFile(file, png, error)) {
        Log::Error("<color=red>Cannot write the screenshot " + file.string() + ": " + error + "</color>");
        return false;
    }
    return true;
}

bool Screenshot::Save(const Renderer& renderer, const std::filesystem::path& file) {
    std::vector<uint8_t> rgba;
    renderer.ReadPixels(rgba);
    if (!WritePng(file, renderer.Width(), renderer.Height(), rgba)) return false;
    Log::Info("Screenshot saved to " + file.string());
    return true;
}

std::filesystem::path Screenshot::DatedPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "trundleworks-%Y-%m-%d_%H-%M-%S", &local);
    std::filesystem::path p = folder / (std::string(stamp) + ".png");
    // Numbering starts at 2 because the plain name counts as the first.
    for (int n = 2; std::filesystem::exists(p); ++n)
        p = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return p;
}

}  // namespace tw
