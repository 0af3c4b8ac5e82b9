#pragma once
#include <glm/glm.hpp>

#include "navigation/ChangeFocus.h"

namespace tw {
class RectTransform;
}

// Slides its rect from where it was authored to FocusedPos (an anchored position, canvas units) while a
// level is focused.
class MoveMenuOnFocus : public ChangeFocus {
public:
    glm::vec2 FocusedPos{0.0f};  // authored

    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<MoveMenuOnFocus>& type);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    tw::Ref<tw::RectTransform> _rect;
    glm::vec2 _initPos{0.0f};
    glm::vec2 _currentPos{0.0f};
};
