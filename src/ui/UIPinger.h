#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class RectAnimator;

// A "bwoob" for scene bindings (clicks, animation events): its rect animator plays the Bwoob preset.
class UIPinger : public tw::Component {
public:
    void BwoobAnim();

    static void Reflect(tw::TypeBuilder<UIPinger>& type);

protected:
    void Awake() override;

private:
    tw::Ref<RectAnimator> _animator;
};
