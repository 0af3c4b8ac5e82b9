#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/reflect/AssetRef.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace tw {

class AnimatedProperties;
struct FieldInfo;

// Runs an AnimatorController on its node: keeps the current state and its time, the parameters, takes
// transitions, writes the current clip's keyed properties onto the node and the nodes below it, and calls
// the clip's events on the node's components. Advanced once per frame by the AnimationSystem (the Animate
// stage of the loop), or directly through Advance.
//
// Events fire exactly once each as the state's time passes them, in time order, however long the frame:
// a frame that spans several events, a loop's wrap or an exit-time transition fires every event on the
// way and carries the rest of the frame into the next state. Enabling the animator (re)starts the default
// state with the parameters at their defaults.
class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // The graph to run: a controller file, or one built in code that outlives this animator.
    AssetRef<AnimatorController> Controller;
    // Multiplies the frame time; 0 holds the pose, negative plays backwards (events fire in reverse).
    float Speed = 1.0f;

    void SetController(const AnimatorController* controller);
    // The graph in use (the authored file or the one set in code); null before either.
    const AnimatorController* ControllerInUse() const { return bound_ ? bound_ : Controller.Get(); }

    // Ids of parameter and state names (FNV-1a), the same for every controller: resolve once, use often.
    static int StringToHash(std::string_view name);

    // Parameters by name or by id. A name or id the controller lacks (or of another type) logs one
    // warning per animator and changes nothing; getters then answer 0 / false.
    void SetTrigger(std::string_view name) {
        Set(StringToHash(name), name, AnimatorParameterType::Trigger, 1.0f);
    }
    void SetTrigger(int id) { Set(id, {}, AnimatorParameterType::Trigger, 1.0f); }
    void ResetTrigger(std::string_view name) {
        Set(StringToHash(name), name, AnimatorParameterType::Trigger, 0.0f);
    }
    void ResetTrigger(int id) { Set(id, {}, AnimatorParameterType::Trigger, 0.0f); }
    void SetBool(std::string_view name, bool v) {
        Set(StringToHash(name), name, AnimatorParameterType::Bool, v ? 1.0f : 0.0f);
    }
    void SetBool(int id, bool v) { Set(id, {}, AnimatorParameterType::Bool, v ? 1.0f : 0.0f); }
    void SetInteger(std::string_view name, int v) {
        Set(StringToHash(name), name, AnimatorParameterType::Int, static_cast<float>(v));
    }
    void SetInteger(int id, int v) { Set(id, {}, AnimatorParameterType::Int, static_cast<float>(v)); }
    void SetFloat(std::string_view name, float v) {
        Set(StringToHash(name), name, AnimatorParameterType::Float, v);
    }
    void SetFloat(int id, float v) { Set(id, {}, AnimatorParameterType::Float, v); }
    bool GetTrigger(int id) const { return Get(id, {}, AnimatorParameterType::Trigger) != 0.0f; }
    bool GetBool(std::string_view name) const {
        return Get(StringToHash(name), name, AnimatorParameterType::Bool) != 0.0f;
    }
    bool GetBool(int id) const { return Get(id, {}, AnimatorParameterType::Bool) != 0.0f; }
    int GetInteger(std::string_view name) const {
        return static_cast<int>(Get(StringToHash(name), name, AnimatorParameterType::Int));
    }
    int GetInteger(int id) const { return static_cast<int>(Get(id, {}, AnimatorParameterType::Int)); }
    float GetFloat(std::string_view name) const {
        return Get(StringToHash(name), name, AnimatorParameterType::Float);
    }
    float GetFloat(int id) const { return Get(id, {}, AnimatorParameterType::Float); }

    // Jumps to a state at a normalised time (0 start, 1 end; beyond 1 on loops: later loops). The state's
    // events at that very time fire at the next advance, then play continues from there.
    void Play(std::string_view state, float normalizedTime = 0.0f) {
        Play(StringToHash(state), normalizedTime);
    }
    void Play(int stateId, float normalizedTime = 0.0f);

    // The current state: its index in the controller, its id, and its time (seconds into its clip,
    // counting loops; normalised: 1 per play of the clip). -1 / 0 without a controller.
    int CurrentState() const { return state_; }
    int CurrentStateId() const;
    bool IsInState(std::string_view name) const { return CurrentStateId() == StringToHash(name); }
    // Seconds into the current play of the clip.
    float StateTime() const { return time_; }
    float NormalizedTime() const;

    // Plays `deltaTime` seconds (scaled by Speed): transitions, events, then the pose.
    void Advance(float deltaTime);
    // Binds the clips' tracks to the nodes and components present now (done on enable and on
    // SetController; call it again after adding keyed nodes or components).
    void Rebind();

    static void Reflect(TypeBuilder<Animator>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct NodeBinding {
        Ref<Node> Target;
        int16_t Position[3] = {-1, -1, -1};  // track index per channel, -1 unkeyed
        int16_t Rotation[3] = {-1, -1, -1};
        int16_t Scale[3] = {-1, -1, -1};
        int16_t Active = -1;
        glm::vec3 RestEuler{0.0f};  // the unkeyed rotation channels, taken at bind time
    };
    struct PropertyBinding {
        Ref<Component> Target;
        int16_t Track = -1;
        AnimatedProperties* Properties = nullptr;  // valid while Target resolves
        int Handle = -1;
        const FieldInfo* Field = nullptr;
        int Channel = -1;  // of a vector field, else -1
    };
    struct StateBinding {
        std::vector<NodeBinding> Nodes;
        std::vector<PropertyBinding> Properties;
    };

    void Restart();
    void EnterState(int state, float time);
    int Parameter(int id, std::string_view name, AnimatorParameterType type) const;
    void Set(int id, std::string_view name, AnimatorParameterType type, float value);
    float Get(int id, std::string_view name, AnimatorParameterType type) const;
    bool Conditions(const AnimatorTransition& t) const;
    void Consume(const AnimatorTransition& t);
    int ReadyTransition() const;
    float ClipLength() const;
    bool Looping() const;
    // The earliest exit-time point ahead of the current time (seconds of the state), for a transition
    // whose conditions hold now; returns the transition or -1.
    int NextExit(float& at) const;
    // Moves the state's time to `to`, firing the events passed; false if an event destroyed, disabled
    // or re-targeted this animator (the caller must stop).
    bool MoveTime(float to);
    bool FireEventsAt(float from, float to, bool includeFrom);
    bool Fire(const ClipEvent& e);
    bool StillMine(uint32_t serial) const;
    void ApplyPose();

    std::vector<float> values_;           // per parameter
    std::vector<StateBinding> bindings_;  // per state
    int state_ = -1;
    float time_ = 0.0f;    // seconds into the clip: within the current loop on looping clips
    int loops_ = 0;        // whole loops played of a looping clip
    bool fresh_ = false;   // the events at the entry time are still due
    uint32_t serial_ = 0;  // bumped at every state change
    const AnimatorController* bound_ = nullptr;
    mutable std::vector<int> warned_;  // ids already complained about
    std::vector<const ClipEvent*> warnedEvents_;
};

}  // namespace tw
