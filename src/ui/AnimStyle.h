#pragma once
#include "platform/scene/Object.h"

class UIAnim;

// The game's named rect animation presets, filled from the core scene's AnimType at Init, so that code
// plays a preset by name without an authored reference of its own. Main thread.
class AnimStyle {
public:
    static inline tw::Ref<UIAnim> None, ScaleIn, ScaleOut, Bwoob, Pulse, Rattle, SwipeIn, PushIn,
        PushIn_Large, PushInPanel, Hooray, Bah;
};
