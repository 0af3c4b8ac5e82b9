#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace tw {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    int Id = 0;  // Animator::StringToHash(Name)
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    float DefaultValue = 0.0f;  // bools and triggers: 0 or 1; ints: whole numbers
};

// How a condition compares its parameter: triggers and bools test If / IfNot (a set trigger is "If");
// numbers compare with Threshold.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int Parameter = 0;  // index into AnimatorController::Parameters
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int From = AnyState;  // state index, or AnyState
    int To = 0;
    std::vector<AnimatorCondition> Conditions;  // all must hold; triggers among them are consumed
    bool HasExitTime = false;
    // Normalised time of From at which the transition may happen. Below 1 on a looping state: once in
    // every loop; otherwise once the state has played that far.
    float ExitTime = 1.0f;
};

struct AnimatorState {
    std::string Name;
    int Id = 0;  // Animator::StringToHash(Name)
    // May be null: a state that only waits. Clip files belong to the asset cache (the pointer does not
    // own them); clips written inline or built in code belong to the state.
    std::shared_ptr<const AnimationClip> Clip;
    float Speed = 1.0f;
};

// States, parameters and transitions: the authored graph that an Animator runs. Plain data shared by
// every animator that uses it. Transitions switch at once (no cross-fade): the target state's pose
// replaces the source's in the same frame.
struct AnimatorController {
    // Scene fields name controller files through AssetRef<AnimatorController>.
    static constexpr const char* AssetKind = "AnimatorController";

    std::string SourcePath;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;  // any-state ones are tried first, then in authored order
    int DefaultState = 0;

    int FindParameter(int id) const;
    int FindState(int id) const;
    // Adds in code what a controller file declares (tests, tools); each returns the new index.
    int AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
    int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
};

}  // namespace tw
