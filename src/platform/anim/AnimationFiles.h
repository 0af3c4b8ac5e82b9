#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace tw {

class ContentPaths;

// Clip and controller files. Both are content assets (tw::AssetKinds, kinds AnimationClip::AssetKind
// and AnimatorController::AssetKind), so each file is read once however many scenes use it; a
// controller names its clips by content path or writes small ones inline.
//
// Bad data is refused with one message that names the file, line, column and field, as for scene files.
class AnimationFiles {
public:
    // Larger animation files are refused rather than parsed.
    static constexpr size_t MaxFileBytes = 4u << 20;

    // From text; `fileName` names it in messages. Clips named by path are loaded through `paths` (null:
    // only inline clips are allowed).
    static std::shared_ptr<const AnimatorController> ParseController(std::string_view fileName,
                                                                     std::string text,
                                                                     const ContentPaths* paths,
                                                                     std::string& error);
    static std::shared_ptr<const AnimationClip> ParseClip(std::string_view fileName, std::string text,
                                                          std::string& error);

    // The same through the asset cache, by content path (what scene fields do).
    static const AnimatorController* LoadController(const ContentPaths& paths, std::string_view path,
                                                    std::string& error);
    static const AnimationClip* LoadClip(const ContentPaths& paths, std::string_view path,
                                         std::string& error);
};

}  // namespace tw
