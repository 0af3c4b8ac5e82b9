#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"

namespace tw {

std::vector<Animator*> AnimationSystem::live_;
int AnimationSystem::depth_ = 0;

void AnimationSystem::Add(Animator* animator) {
    if (std::find(live_.begin(), live_.end(), animator) == live_.end()) live_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    auto it = std::find(live_.begin(), live_.end(), animator);
    if (it == live_.end()) return;
    if (depth_ > 0)
        *it = nullptr;  // compacted after the pass
    else
        live_.erase(it);
}

size_t AnimationSystem::LiveCount() {
    return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Animate(World& world, float deltaTime) {
    // Animators enabled by an event during the pass start next frame; disabled ones stop at once.
    const size_t count = live_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = live_[i]; a && a->GetWorld() == &world && a->GetScene()->IsAwake())
            a->Advance(deltaTime);
    if (--depth_ == 0) std::erase(live_, nullptr);
}

}  // namespace tw
