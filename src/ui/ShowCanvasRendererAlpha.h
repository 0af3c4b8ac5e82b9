#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// An inspection aid: Alpha mirrors the alpha of the element on its node every frame.
class ShowCanvasRendererAlpha : public tw::Component {
public:
    ShowCanvasRendererAlpha();

    float Alpha = 0.0f;

    static void Reflect(tw::TypeBuilder<ShowCanvasRendererAlpha>& type);

protected:
    void Update() override;
};
