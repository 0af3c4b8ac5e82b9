/*
 * Finds a controller's parameters and states by id and appends new ones from code, hashing their
 * names with the Animator's own function so that both sides agree on ids.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/Animator.h"

namespace tw {

// The first match in list order wins, so a later entry with the same id is not found; -1 means
// none has it.
int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Id == id) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int id) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Id == id) return static_cast<int>(i);
    return -1;
}

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
    AnimatorParameter p;
    p.Name = std::string(name);
    p.Id = Animator::StringToHash(name);
    p.Type = type;
    // Triggers start unset, whatever default was passed.
    p.DefaultValue = type == AnimatorParameterType::Trigger ? 0.0f : defaultValue;
    Parameters.push_back(std::move(p));
    return static_cast<int>(Parameters.size()) - 1;
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    AnimatorState s;
    s.Name = std::string(name);
    s.Id = Animator::StringToHash(name);
    s.Clip = std::move(clip);
    s.Speed = speed;
    States.push_back(std::move(s));
    return static_cast<int>(States.size()) - 1;
}

}  // namespace tw
