#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class GameCore;
class LevelCanvas;
namespace tw {
class RectTransform;
class Text;
}  // namespace tw

// Makes one level panel per level from a template: when first enabled it copies LevelCanvas (groove count
// − 1) times under ParentCanvas, so that with the template there is one per level. Copy n sits Spacing × n
// from the template, and NumberLabel (a label inside the template, optional) shows each panel's level
// number from 1. Copies are made once: enabling the manager again makes no more.
class LevelCanvasManager : public tw::Component {
public:
    tw::Ref<::GameCore> GameCore;             // authored: the Scroller's grooves give the level count
    tw::Ref<tw::RectTransform> ParentCanvas;  // authored: where the copies go
    tw::Ref<::LevelCanvas> LevelCanvas;       // authored: the template, level 0's panel
    glm::vec2 Spacing{0.0f, 0.0f};            // authored: anchored offset from one level's panel to the next
    tw::Ref<tw::Text> NumberLabel;            // authored, optional: inside the template

    // The panels, level 0 (the template) first; empty until they are made.
    const std::vector<tw::Ref<::LevelCanvas>>& Canvases() const { return _canvases; }

    static void Reflect(tw::TypeBuilder<LevelCanvasManager>& type);

protected:
    void OnEnable() override;

private:
    int LevelCount() const;

    std::vector<tw::Ref<::LevelCanvas>> _canvases;
};
