#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentPaths.h"
#include "platform/content/ContentProblem.h"
#include "platform/content/JsonDocument.h"

namespace tw {
class Component;
struct SceneCheck;
}  // namespace tw

// Checks content the way the game reads it, but reports every problem instead of the first: each scene
// with its prefabs (types, fields, values, references, asset files), the audio event paths its fields
// name against the audio bank, and every animation event of the clips its animators play against the
// methods registered on the animator's node. The audio bank, its music tracks and the layer names of
// physics.json are checked on the way, and every per-level table (a field marked PerLevel(): star times,
// carousel dots, level colours) must have one entry per level of the build list. A reference or asset
// that its component cannot work without (a field marked Required()) must be set.
class ContentValidator {
public:
    explicit ContentValidator(tw::ContentPaths paths);

    // Checks the given scenes (content paths), or every scene of the build list when none is given.
    // The problems come in the order found, each once.
    std::vector<tw::ContentProblem> Check(const std::vector<std::string>& scenes);

    // The one line that reports a problem:
    //   scenes/level1.json: Machine/Flipper1 / Launch_Finger.Target: reference to missing id "aim"
    //   (line 12); point it at an id written in the same file, or "<instance id>/<inner id>"
    static std::string Describe(const tw::ContentProblem& problem);

    // A path given on the command line as a content path, or as a file inside the content folder; empty
    // when it is neither.
    std::string ContentPathOf(std::string_view argument) const;

private:
    void LoadLayers();
    void LoadBank();
    void CheckScene(std::string_view path, int buildIndex);
    void CheckAnimators(const tw::SceneCheck& check);
    void CheckLevelTables(const tw::SceneCheck& check);
    void CheckRequiredFields(const tw::SceneCheck& check);
    // Where a component's field is written (or, when it is not, the component), for a problem line.
    struct FieldPlace {
        std::string file;
        std::string pointer;
        tw::TextPosition position;
    };
    FieldPlace PlaceOf(const tw::SceneCheck& check, const tw::Component& component, std::string_view field);
    std::optional<tw::JsonDocument>& Document(const std::string& file);  // parsed once per check
    std::string CheckEventPath(std::string_view text) const;
    void Add(tw::ContentProblem problem);

    tw::ContentPaths paths_;
    std::vector<tw::ContentProblem> problems_;
    std::set<std::string> seen_;           // each problem so far, to report it once
    std::vector<std::string> eventPaths_;  // sorted; empty with bankUsable_ false
    bool bankUsable_ = false;
    int levelCount_ = -1;  // levels of the build list; -1 without one
    std::map<std::string, std::optional<tw::JsonDocument>, std::less<>> documents_;
};
