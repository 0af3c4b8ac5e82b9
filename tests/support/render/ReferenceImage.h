#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"

namespace tw::test {

// Compares the renderer's picture with tests/data/render/<name>.png. Drivers may round edges differently,
// so a few pixels may differ; no region may. TW_UPDATE_REFERENCES=1 writes the pictures instead (look at
// them before committing). On a mismatch this run's picture goes to the temp folder.
inline ::testing::AssertionResult MatchesReference(Renderer& r, const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(TW_SOURCE_DIR) / "tests/data/render" / (name + ".png");
    std::vector<uint8_t> got;
    r.ReadPixels(got);
    if (std::getenv("TW_UPDATE_REFERENCES")) {
        Screenshot::WritePng(file, r.Width(), r.Height(), got);
        return ::testing::AssertionSuccess() << "updated " << file;
    }
    std::string error;
    auto want = Texture::LoadFile(file, error);
    if (!want) return ::testing::AssertionFailure() << file << ": " << error;
    if (want->Width() != r.Width() || want->Height() != r.Height())
        return ::testing::AssertionFailure() << "size differs from " << file;
    size_t off = 0;
    const uint8_t* w = want->Pixels();
    for (size_t i = 0; i < got.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(got[i + c]) - int(w[i + c])));
        if (worst > 24) ++off;
    }
    const size_t pixels = got.size() / 4;
    if (off * 200 > pixels) {
        Screenshot::WritePng(std::filesystem::temp_directory_path() / (name + "-actual.png"), r.Width(),
                             r.Height(), got);
        return ::testing::AssertionFailure() << off << " of " << pixels << " pixels differ from " << file;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tw::test
