#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace tw::test {

// The pieces of an animation controller built in code, as the tests of animated components need them.

inline tw::ClipEvent Event(float time, const char* function) {
    return tw::ClipEvent{time, function, nullptr};
}

// A clip of `length` seconds that calls `events`, keying nothing.
inline std::shared_ptr<tw::AnimationClip> Clip(float length, bool loop, std::vector<tw::ClipEvent> events) {
    auto clip = std::make_shared<tw::AnimationClip>();
    clip->SourcePath = "test clip";
    clip->Loop = loop;
    clip->Events = std::move(events);
    clip->Finish(length);
    return clip;
}

inline tw::AnimatorTransition Go(int from, int to, std::vector<tw::AnimatorCondition> when,
                                 bool exit = false) {
    tw::AnimatorTransition t;
    t.From = from;
    t.To = to;
    t.Conditions = std::move(when);
    t.HasExitTime = exit;
    return t;
}

}  // namespace tw::test
