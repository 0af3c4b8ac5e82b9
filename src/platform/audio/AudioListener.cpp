/*
 * Keeps the enabled listeners in one static list in the order they were enabled, so that the last
 * one is in force and disabling it hands the role back to the one before.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

namespace tw {

std::vector<Ref<AudioListener>>& AudioListener::Enabled() {
    static std::vector<Ref<AudioListener>> list;
    return list;
}

AudioListener* AudioListener::Active() {
    auto& list = Enabled();
    // Drops references that have gone null, so that back() below is a live listener.
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    return list.empty() ? nullptr : list.back().Get();
}

glm::vec3 AudioListener::AttenuationPosition() const {
    if (const Node* n = AttenuationObject.Get()) return n->Position();
    return GetNode()->Position();
}

void AudioListener::OnEnable() {
    Enabled().emplace_back(this);
}

void AudioListener::OnDisable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<AudioListener>& r) { return !r || r.Get() == this; });
}

void AudioListener::Reflect(TypeBuilder<AudioListener>& type) {
    type.Field("AttenuationObject", &AudioListener::AttenuationObject);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::AudioListener)
