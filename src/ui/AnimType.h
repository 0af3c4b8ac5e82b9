#pragma once
#include "core/CoreObject.h"

class UIAnim;

// The authored rect animation presets of the game; copies them into AnimStyle at Init.
class AnimType : public CoreObject {
public:
    tw::Ref<UIAnim> None, ScaleIn, ScaleOut, Bwoob, Pulse, Rattle, SwipeIn, PushIn, PushIn_Large, PushInPanel,
        Hooray, Bah;

    void Init() override;

    static void Reflect(tw::TypeBuilder<AnimType>& type);
};
