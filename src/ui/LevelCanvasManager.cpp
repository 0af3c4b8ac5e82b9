/*
 * Builds a row of level panels by cloning a template and numbering each clone. OnEnable works out
 * where the number label sits inside the template, then uses that path to find the matching label
 * in each copy. _canvases holds the panels in level order and also marks the work as done, so a
 * failed first attempt can be repeated on a later enable.
 */
#include "ui/LevelCanvasManager.h"

#include <optional>
#include <string>

#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "level/BuildSceneCounter.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "platform/reflect/Instantiate.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LevelCanvas.h"

namespace {
// The path of `node` below `root` ("Plate/Number"), or nothing when it is not inside.
std::optional<std::string> PathBelow(const tw::Node& root, const tw::Node& node) {
    // An empty path means the root itself, which ShowNumber tells apart from no path at all.
    if (&node == &root) return std::string();
    if (!node.IsDescendantOf(&root)) return std::nullopt;
    std::string path = node.Name;
    // The descendant test above guarantees that this climb meets root before it runs out of
    // parents.
    for (const tw::Node* n = node.Parent(); n != &root; n = n->Parent())
        path = n->Name + "/" + path;
    return path;
}

void ShowNumber(tw::Node& panel, const std::optional<std::string>& labelPath, int level) {
    if (!labelPath) return;
    tw::Node* at = labelPath->empty() ? &panel : panel.Find(*labelPath);
    if (tw::Text* label = at ? at->GetComponent<tw::Text>() : nullptr)
        label->SetText(std::to_string(level + 1));
}
}  // namespace

int LevelCanvasManager::LevelCount() const {
    // The grooves exist once the carousel has initialised; before that the build list gives the same count.
    if (const ::GameCore* hub = GameCore.Get())
        if (const ::Scroller* scroller = hub->Scroller.Get(); scroller && !scroller->Grooves.empty())
            return static_cast<int>(scroller->Grooves.size());
    return BuildSceneCounter::GetLevelCount();
}

void LevelCanvasManager::OnEnable() {
    if (!_canvases.empty()) return;
    ::LevelCanvas* canvas = LevelCanvas.Get();
    tw::RectTransform* parent = ParentCanvas.Get();
    if (!canvas || !parent) {
        tw::Log::Error("<color=red>Assign LevelCanvas and ParentCanvas</color>");
        return;
    }
    tw::Node& templateNode = *canvas->GetNode();
    const tw::RectTransform* templateRect = templateNode.GetComponent<tw::RectTransform>();
    // Read once before copying, so that offsets are measured from the template.
    const glm::vec2 origin = templateRect ? templateRect->AnchoredPosition : glm::vec2(0.0f);
    const tw::Text* label = NumberLabel.Get();
    // No path results both when no label is assigned and when it lies outside the template;
    // numbering is skipped in either case, but only the second is worth a warning.
    const std::optional<std::string> labelPath =
        label ? PathBelow(templateNode, *label->GetNode()) : std::optional<std::string>();
    if (label && !labelPath)
        tw::Log::Warning("LevelCanvasManager: NumberLabel is not inside the LevelCanvas");

    // The template goes in first, so an index into _canvases equals the level.
    _canvases.emplace_back(canvas);
    ShowNumber(templateNode, labelPath, 0);
    CoreFunctionCaller* driver = GetWorld()->FindObjectOfType<CoreFunctionCaller>(true);
    // Starts at 1 because the template already serves level 0: 4 levels make 3 copies, whose names
    // end in 2, 3 and 4.
    for (int level = 1; level < LevelCount(); ++level) {
        tw::Node& copy = tw::Instantiate(templateNode, *parent->GetNode());
        copy.Name = templateNode.Name + " " + std::to_string(level + 1);
        // With the template at x = 50 and a Spacing of 300, level 2 lands at 50 + 300 × 2 = 650.
        if (auto* rect = copy.GetComponent<tw::RectTransform>())
            rect->AnchoredPosition = origin + Spacing * static_cast<float>(level);
        ShowNumber(copy, labelPath, level);
        _canvases.emplace_back(copy.GetComponent<::LevelCanvas>());
        // Copies made after the boot join the core objects' phases and frames.
        if (driver) driver->Adopt(copy);
    }
}

void LevelCanvasManager::Reflect(tw::TypeBuilder<LevelCanvasManager>& type) {
    type.Field("GameCore", &LevelCanvasManager::GameCore)
        .Field("ParentCanvas", &LevelCanvasManager::ParentCanvas)
        .Field("LevelCanvas", &LevelCanvasManager::LevelCanvas)
        .Field("Spacing", &LevelCanvasManager::Spacing)
        .Field("NumberLabel", &LevelCanvasManager::NumberLabel);
}

TW_REGISTER_COMPONENT(LevelCanvasManager)
