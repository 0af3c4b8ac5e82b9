/*
 * Has RenderInterpolation track the node while this component is enabled and stops that on
 * disable; it keeps no state itself.
 */
#include "platform/render/Interpolate.h"

#include "platform/render/RenderInterpolation.h"
#include "platform/scene/Node.h"

namespace tw {

void Interpolate::OnEnable() {
    RenderInterpolation::Track(*GetNode());
}
void Interpolate::OnDisable() {
    RenderInterpolation::Untrack(*GetNode());
}
void Interpolate::Reflect(TypeBuilder<Interpolate>&) {}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Interpolate)
