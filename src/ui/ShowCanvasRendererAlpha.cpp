/*
 * Copies the alpha of the canvas renderer on its node into a field at each update, which the tick
 * flag given to the constructor asks for. Without a renderer the last value stays.
 */
#include "ui/ShowCanvasRendererAlpha.h"

#include "platform/scene/Node.h"
#include "platform/ui/CanvasRenderer.h"

ShowCanvasRendererAlpha::ShowCanvasRendererAlpha() : tw::Component(tw::TickUpdate) {}

void ShowCanvasRendererAlpha::Update() {
    if (const tw::CanvasRenderer* renderer = GetNode()->GetComponent<tw::CanvasRenderer>())
        Alpha = renderer->GetAlpha();
}

void ShowCanvasRendererAlpha::Reflect(tw::TypeBuilder<ShowCanvasRendererAlpha>& type) {
    type.Field("Alpha", &ShowCanvasRendererAlpha::Alpha);
}

TW_REGISTER_COMPONENT(ShowCanvasRendererAlpha)
