/*
 * Finds an audio listener for a component and moves that listener's attenuation point to a chosen
 * node, copying the position alone.
 */
#include "audio/ListenerTarget.h"

#include "platform/audio/AudioListener.h"
#include "platform/scene/Node.h"

namespace ListenerTarget {

tw::AudioListener* FindListener(const tw::Component& owner) {
    if (tw::Node* node = owner.GetNode())
        if (auto* own = node->GetComponentInChildren<tw::AudioListener>(true)) return own;
    return tw::AudioListener::Active();
}

void MoveAttenuation(tw::AudioListener* listener, const tw::Node* target, const tw::Node* fallback) {
    if (!listener) return;
    tw::Node* point = listener->AttenuationObject.Get();
    const tw::Node* to = target ? target : fallback;
    // With neither target nor fallback the point stays where it was; when the point is itself the
    // target there is nothing to copy.
    if (!point || !to || point == to) return;
    point->SetPosition(to->Position());
}

}  // namespace ListenerTarget
