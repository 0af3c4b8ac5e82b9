#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GradientManager;
namespace tw {
class Graphic;
}

// Paints the image on its node in the menus' colour (the level colours blended at the carousel's needle),
// every frame; nothing while no gradient manager is assigned.
class LerpImageColor : public tw::Component {
public:
    tw::Ref<GradientManager> Gradient;  // authored

    LerpImageColor() : tw::Component(tw::TickUpdate) {}

    static void Reflect(tw::TypeBuilder<LerpImageColor>& type);

protected:
    void Update() override;
    // What takes the colour: the node's image here, its text in LerpTextColor.
    virtual tw::Graphic* Target() const;
};
