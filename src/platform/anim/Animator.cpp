/*
 * Runs a state machine over animation clips and writes the resulting pose to nodes and components.
 * Restart binds a controller, seeds the parameter values, resolves clip tracks to targets and
 * enters the default state. Advance then fires due events, takes transitions and moves the state's
 * time, and ends by applying the pose. Event handlers may call Play or SetController or destroy
 * this animator, so the methods that fire events return false once their run is over, and callers
 * must stop at once.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {

namespace {
// Transitions (and exit points reached) handled in one advance; a graph that keeps switching without
// playing, say A <-> B on conditions that both hold, stops here until the next frame.
constexpr int kMaxStepsPerAdvance = 16;
// Loops of a looping clip played in one advance; a frame can only span so many of a sane clip.
constexpr int kMaxLoopsPerAdvance = 1000;
// A looping clip shorter than this cannot cycle (its time would not advance meaningfully).
constexpr float kMinLoopLength = 1e-4f;

const char* TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "parameter";
}

std::string NodeName(const Component& c) {
    return c.GetNode() ? c.GetNode()->Name : std::string("?");
}
// The component a letter names: x y z w, or r g b a; -1 for any other letter.
int ChannelOf(char c) {
    switch (c) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
    }
}
}  // namespace

Animator::~Animator() {
    AnimationSystem::Remove(this);
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("Controller", &Animator::Controller).Field("Speed", &Animator::Speed);
}

// FNV-1a in unsigned arithmetic, which wraps by definition. The cast to uint8_t makes characters
// above 127 hash alike whether char is signed or not. Ids may be negative.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(const AnimatorController* controller) {
    Controller =
        AssetRef<AnimatorController>(controller ? controller->SourcePath : std::string(), controller);
    if (IsActiveAndEnabled()) Restart();
}

void Animator::OnEnable() {
    AnimationSystem::Add(this);
    Restart();
}

void Animator::OnDisable() {
    AnimationSystem::Remove(this);
}

// serial_ is raised even when no controller is left, so an event loop further up the call stack
// sees that its run has ended. Without a controller or states, state_ stays -1 and Advance does
// nothing.
void Animator::Restart() {
    bound_ = Controller.Get();
    ++serial_;
    state_ = -1;
    values_.clear();
    bindings_.clear();
    if (!bound_) return;
    for (const auto& p : bound_->Parameters)
        values_.push_back(p.DefaultValue);
    Rebind();
    // An out-of-range default is pulled to the nearest state: 7 with three states gives 2.
    if (!bound_->States.empty())
        EnterState(std::clamp(bound_->DefaultState, 0, static_cast<int>(bound_->States.size()) - 1), 0.0f);
}

// -- Parameters

int Animator::Parameter(int id, std::string_view name, AnimatorParameterType type) const {
    // The type must match exactly: an Int parameter cannot be read as a Float.
    const int index = bound_ ? bound_->FindParameter(id) : -1;
    if (index >= 0 && bound_->Parameters[static_cast<size_t>(index)].Type == type) return index;
    if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
        warned_.push_back(id);
        const std::string what = name.empty() ? Format("with id {0}", id) : Format("\"{0}\"", name);
        const std::string where = bound_ ? bound_->SourcePath : std::string("(no controller)");
        if (index >= 0)
            Log::Warning(
                Format("Animator on \"{0}\": parameter {1} of {2} is a {3}, not a {4}", NodeName(*this), what,
                       where, TypeText(bound_->Parameters[static_cast<size_t>(index)].Type), TypeText(type)));
        else
            Log::Warning(Format("Animator on \"{0}\": no {1} parameter {2} in {3}", NodeName(*this),
                                TypeText(type), what, where));
    }
    return -1;
}

void Animator::Set(int id, std::string_view name, AnimatorParameterType type, float value) {
    // A changed controller is picked up before the write, because a restart afterwards would reset
    // the value to its default.
    if (Controller.Get() != bound_ && IsActiveAndEnabled()) Restart();
    if (const int i = Parameter(id, name, type); i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::Get(int id, std::string_view name, AnimatorParameterType type) const {
    const int i = Parameter(id, name, type);
    return i >= 0 && static_cast<size_t>(i) < values_.size() ? values_[static_cast<size_t>(i)] : 0.0f;
}

// -- States and time

int Animator::CurrentStateId() const {
    return bound_ && state_ >= 0 ? bound_->States[static_cast<size_t>(state_)].Id : 0;
}

float Animator::ClipLength() const {
    const auto& clip = bound_->States[static_cast<size_t>(state_)].Clip;
    return clip ? clip->Length : 0.0f;
}

// A clip below kMinLoopLength counts as non-looping, which keeps a zero length out of the division
// in EnterState and the wrapping in MoveTime.
bool Animator::Looping() const {
    const auto& clip = bound_->States[static_cast<size_t>(state_)].Clip;
    return clip && clip->Loop && clip->Length >= kMinLoopLength;
}

float Animator::NormalizedTime() const {
    if (!bound_ || state_ < 0) return 0.0f;
    const float length = ClipLength();
    // A state without length reads 0 until the first step after entry, then 1, which lets an exit
    // time of up to 1 pass.
    if (length <= 0.0f) return fresh_ ? 0.0f : 1.0f;
    return static_cast<float>(loops_) + time_ / length;
}

// Splits the time into whole loops and a remainder on looping clips: 5 s into a 2 s clip becomes
// loops_ 2 and time_ 1. Nothing fires here; fresh_ leaves the events at the entry time to Advance.
// Raising serial_ ends a running event loop, even when the same state is entered again.
void Animator::EnterState(int state, float time) {
    state_ = state;
    loops_ = 0;
    time_ = std::max(time, 0.0f);
    if (Looping()) {
        const float length = ClipLength();
        const float whole = std::floor(time_ / length);
        loops_ = static_cast<int>(whole);
        time_ = std::clamp(time_ - whole * length, 0.0f, length);
        // Rounding can leave the remainder at the full length, which is the start of the next
        // loop.
        if (time_ >= length) {
            time_ = 0.0f;
            ++loops_;
        }
    }
    fresh_ = true;
    ++serial_;
}

void Animator::Play(int stateId, float normalizedTime) {
    if (Controller.Get() != bound_ && IsActiveAndEnabled()) Restart();
    const int state = bound_ ? bound_->FindState(stateId) : -1;
    if (state < 0) {
        if (std::find(warned_.begin(), warned_.end(), stateId) == warned_.end()) {
            warned_.push_back(stateId);
            Log::Warning(Format("Animator on \"{0}\": no state with id {1} in {2}", NodeName(*this), stateId,
                                bound_ ? bound_->SourcePath : std::string("(no controller)")));
        }
        return;
    }
    const auto& clip = bound_->States[static_cast<size_t>(state)].Clip;
    // Negative times become 0 in EnterState. When an event handler calls Play, the Advance in
    // progress stops, and the new state's pose is written by the next one.
    EnterState(state, clip ? normalizedTime * clip->Length : 0.0f);
}

// -- Transitions

bool Animator::Conditions(const AnimatorTransition& t) const {
    // An empty list holds, so such a transition is held back by its exit time alone, if it has
    // one. Parameter indices are used unchecked and must be valid for the bound controller.
    for (const auto& c : t.Conditions) {
        const float v = values_[static_cast<size_t>(c.Parameter)];
        bool ok = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.Threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.Threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.Threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.Threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs before EnterState, so a trigger that drove one transition is already cleared when the next
// state's transitions are tested in the same frame.
void Animator::Consume(const AnimatorTransition& t) {
    for (const auto& c : t.Conditions)
        if (bound_->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.Parameter)] = 0.0f;
}

namespace {
// Any-state transitions first (never into the state already playing), then the current state's.
template <class F>
void ForEachCandidate(const AnimatorController& ctl, int state, F&& f) {
    // f returns true to end the walk, so ReadyTransition can stop at the first match while
    // NextExit compares the candidates. state must not be -1, or the second pass would match the
    // any-state transitions again.
    const int count = static_cast<int>(ctl.Transitions.size());
    for (int i = 0; i < count; ++i) {
        const auto& t = ctl.Transitions[static_cast<size_t>(i)];
        if (t.From == AnimatorTransition::AnyState && t.To != state && f(i, t)) return;
    }
    for (int i = 0; i < count; ++i) {
        const auto& t = ctl.Transitions[static_cast<size_t>(i)];
        if (t.From == state && f(i, t)) return;
    }
}
}  // namespace

// Picks the first transition that can be taken at the current time, or -1. On a looping state, an
// exit time of 2.5 waits here until NormalizedTime reaches 2.5, while one of 0.25 is left to
// NextExit.
int Animator::ReadyTransition() const {
    int ready = -1;
    const bool looping = Looping();
    const float normalized = NormalizedTime();
    ForEachCandidate(*bound_, state_, [&](int i, const AnimatorTransition& t) {
        if (!Conditions(t)) return false;
        // Exit points inside a loop are only taken as the time reaches them (see NextExit).
        if (t.HasExitTime && (looping && t.ExitTime < 1.0f)) return false;
        if (t.HasExitTime && normalized < t.ExitTime) return false;
        ready = i;
        return true;
    });
    return ready;
}

// `at` is measured from the start of the current loop, like MoveTime's argument, and may lie
// beyond the clip's length. It is written only when a transition is returned.
int Animator::NextExit(float& at) const {
    const float length = ClipLength();
    if (length <= 0.0f) return -1;
    const bool looping = Looping();
    int best = -1;
    ForEachCandidate(*bound_, state_, [&](int i, const AnimatorTransition& t) {
        if (!t.HasExitTime || !Conditions(t)) return false;
        float point;
        if (looping && t.ExitTime < 1.0f) {
            // In a 2 s clip, exit time 0.25 gives 0.5; from time 1.8 that point has gone by, so
            // the next is 2.5.
            point = t.ExitTime * length;
            if (point <= time_) point += length;
        } else {
            // Exit time 2.5 in the second loop of a 2 s clip gives (2.5 - 1) * 2 = 3. Points
            // already passed are ReadyTransition's to take.
            point = (t.ExitTime - static_cast<float>(loops_)) * length;
            if (point <= time_) return false;
        }
        // The strict comparison lets the earlier candidate win a tie, so any-state transitions
        // keep their precedence.
        if (best < 0 || point < at) best = i, at = point;
        return false;
    });
    return best;
}

// -- Advancing

bool Animator::StillMine(uint32_t serial) const {
    // Comparing state indices would miss a jump into the same state; the serial does not.
    return ObjectRegistry::Lookup(Id()) == this && IsActiveAndEnabled() && serial_ == serial &&
           Controller.Get() == bound_;
}

// Plays the frame in steps: a step takes a ready transition, or moves to the nearer of the frame's
// end and the next exit point. Transitions are tested even when the time delta is 0. Early returns
// skip the pose because this animator may be gone or already in another state.
void Animator::Advance(float deltaTime) {
    if (!IsActiveAndEnabled()) return;
    if (Controller.Get() != bound_) Restart();
    if (!bound_ || state_ < 0) return;
    float remaining = deltaTime * Speed;  // seconds of animator time
    for (int step = 0; step < kMaxStepsPerAdvance; ++step) {
        if (fresh_) {
            // Cleared first, because a handler that calls Play sets it again for the new entry.
            fresh_ = false;
            if (!FireEventsAt(time_, time_, true)) return;
        }
        if (const int t = ReadyTransition(); t >= 0) {
            const auto& tr = bound_->Transitions[static_cast<size_t>(t)];
            Consume(tr);
            EnterState(tr.To, 0.0f);
            continue;
        }
        const float speed = bound_->States[static_cast<size_t>(state_)].Speed;
        const float clipDelta = remaining * speed;
        // With nothing to play the pose is still applied below. Past this line speed is not 0, so
        // dividing by it is defined.
        if (clipDelta == 0.0f) break;
        float target = time_ + clipDelta;
        float exitAt = 0.0f;
        // Exit points are sought only in forward play; backwards, transitions are taken only
        // through ReadyTransition.
        int exit = clipDelta > 0.0f ? NextExit(exitAt) : -1;
        if (exit >= 0 && exitAt <= target)
            target = exitAt;
        else
            exit = -1;
        // Counted across loops, since MoveTime may wrap. Going from 1.8 to an exit at 2.5 in a 2 s
        // clip ends at time_ 0.5 with loops_ one higher, a distance of 0.7; at state speed 2 that
        // uses 0.35 s of the frame.
        const float from = time_ + static_cast<float>(loops_) * ClipLength();
        if (!MoveTime(target)) return;
        if (exit < 0) break;
        const float to = time_ + static_cast<float>(loops_) * ClipLength();
        remaining = std::max(0.0f, remaining - (to - from) / speed);
        const auto& tr = bound_->Transitions[static_cast<size_t>(exit)];
        // An event on the way may have changed a parameter. If the conditions no longer hold, the
        // state plays on with the remaining time in the next step.
        if (Conditions(tr)) {
            Consume(tr);
            EnterState(tr.To, 0.0f);
        }
    }
    ApplyPose();
}

bool Animator::MoveTime(float to) {
    if (!Looping()) {
        // There is a floor of 0 but no ceiling: the time runs past the clip's end so that exit
        // times above 1 can be reached.
        to = std::max(to, 0.0f);
        if (!FireEventsAt(time_, to, false)) return false;
        time_ = to;
        return true;
    }
    // Looping: `to` counts from the start of the current loop and may lie loops ahead or behind.
    const float length = ClipLength();
    for (int loop = 0; loop < kMaxLoopsPerAdvance; ++loop) {
        // Forwards from 1.5 to 5 in a 2 s clip: events in (1.5, 2] fire, `to` becomes 3, a whole
        // loop leaves 1, and events in (0, 1] end the move with loops_ raised by 2. Landing
        // exactly on the length wraps to 0 of the next loop.
        if (to >= time_) {
            if (!FireEventsAt(time_, std::min(to, length), false)) return false;
            if (to < length) {
                time_ = to;
                return true;
            }
            to -= length;
            time_ = 0.0f;
            ++loops_;
            // The events at the start of the next loop fire as it begins.
            if (!FireEventsAt(0.0f, 0.0f, true)) return false;
        } else {
            // Backwards from 0.5 to -1 in a 2 s clip: events in [0, 0.5) fire, `to` becomes 1,
            // time_ jumps to 2, and events from 2 down to 1 follow. loops_ may go below 0.
            if (!FireEventsAt(time_, std::max(to, 0.0f), false)) return false;
            if (to >= 0.0f) {
                time_ = to;
                return true;
            }
            to += length;
            time_ = length;
            --loops_;
            if (!FireEventsAt(length, length, true)) return false;
        }
    }
    // At the loop limit the leftover is folded into one loop without firing its events or changing
    // loops_.
    time_ = std::clamp(std::fmod(to, length), 0.0f, length);
    return true;
}

// Relies on events sorted by ascending time, as both walks break at the first one beyond the
// range. Leaving out the `from` end keeps an event from firing twice when one move ends on it and
// the next starts there.
bool Animator::FireEventsAt(float from, float to, bool includeFrom) {
    const auto& clip = bound_->States[static_cast<size_t>(state_)].Clip;
    if (!clip || clip->Events.empty()) return true;
    const uint32_t serial = serial_;
    const auto& events = clip->Events;
    // Forwards (from, to], backwards [to, from); the end at `from` is included when asked.
    if (to >= from) {
        for (const ClipEvent& e : events) {
            if (e.Time > to) break;
            if (e.Time < from || (e.Time == from && !includeFrom)) continue;
            // A handler that asks for StateTime sees the event's own time.
            time_ = e.Time;
            if (!Fire(e) || !StillMine(serial)) return false;
        }
    } else {
        for (size_t i = events.size(); i-- > 0;) {
            const ClipEvent& e = events[i];
            if (e.Time < to) break;
            if (e.Time > from || (e.Time == from && !includeFrom)) continue;
            time_ = e.Time;
            if (!Fire(e) || !StillMine(serial)) return false;
        }
    }
    return true;
}

// One event can reach several components. Returns false only if this animator was destroyed; being
// disabled or switched to another state is left for StillMine to find.
bool Animator::Fire(const ClipEvent& e) {
    Node* node = GetNode();
    bool received = false;
    // Components added by a handler are not called for this event; removed ones are skipped.
    const size_t count = node->ComponentCount();
    for (size_t i = 0; i < count && i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c) continue;
        const TypeInfo* type = c->Type() ? c->Type() : TypeRegistry::Of(*c);
        const MethodInfo* method = type ? type->FindMethod(e.Function) : nullptr;
        if (!method) continue;
        received = true;
        // Taken before the call, since a destroyed animator can no longer be asked for it.
        const ObjectId self = Id();
        method->call(*c, e.Argument);
        if (ObjectRegistry::Lookup(self) != this) return false;
    }
    if (!received && std::find(warnedEvents_.begin(), warnedEvents_.end(), &e) == warnedEvents_.end()) {
        warnedEvents_.push_back(&e);
        Log::Warning(Format("Animation event \"{0}\" of {1} has no receiver on \"{2}\"", e.Function,
                            bound_->States[static_cast<size_t>(state_)].Clip->SourcePath, node->Name));
    }
    return true;
}

// -- Binding and pose

void Animator::Rebind() {
    // Resolves tracks once, so ApplyPose need not search by path or name. bindings_ runs parallel
    // to the states, and a state without a clip keeps an empty entry. A track that cannot be
    // resolved is logged and dropped while the others still play.
    bindings_.clear();
    if (!bound_ || !GetNode()) return;
    bindings_.resize(bound_->States.size());
    for (size_t s = 0; s < bound_->States.size(); ++s) {
        const auto& clip = bound_->States[s].Clip;
        if (!clip) continue;
        StateBinding& b = bindings_[s];
        for (size_t i = 0; i < clip->Tracks.size(); ++i) {
            const ClipTrack& track = clip->Tracks[i];
            const auto index = static_cast<int16_t>(i);
            Node* target = track.Path.empty() ? GetNode() : GetNode()->Find(track.Path);
            if (!target) {
                Log::Warning(Format("Animator on \"{0}\": {1}: track {2} keys \"{3}\", which is not there",
                                    GetNode()->Name, clip->SourcePath, i, track.Path));
                continue;
            }
            if (track.Kind != ClipProperty::ComponentProperty) {
                auto it = std::find_if(b.Nodes.begin(), b.Nodes.end(),
                                       [&](const NodeBinding& n) { return n.Target.Get() == target; });
                if (it == b.Nodes.end()) {
                    NodeBinding n;
                    n.Target = target;
                    // Kept as angles because a quaternion has more than one Euler form, so reading
                    // it back per frame could disturb the unkeyed channels.
                    n.RestEuler = QuatToEulerDegrees(target->LocalRotation());
                    b.Nodes.push_back(n);
                    it = b.Nodes.end() - 1;
                }
                // Needs ClipProperty to number position, rotation and scale x, y, z as 0 to 8 in
                // that order: 4 lands in Rotation[1]. If two tracks key the same channel, the
                // later one wins.
                const int k = static_cast<int>(track.Kind);
                if (k <= static_cast<int>(ClipProperty::PositionZ))
                    it->Position[k] = index;
                else if (k <= static_cast<int>(ClipProperty::RotationZ))
                    it->Rotation[k - 3] = index;
                else if (k <= static_cast<int>(ClipProperty::ScaleZ))
                    it->Scale[k - 6] = index;
                else
                    it->Active = index;
                continue;
            }
            const TypeInfo* wanted = TypeRegistry::Find(track.Component);
            Component* owner = nullptr;
            // An unknown component type leaves `wanted` null, which skips the search and leads to
            // the warning below. Otherwise the first component of that type or a derived one is
            // taken.
            for (size_t c = 0; wanted && c < target->ComponentCount() && !owner; ++c) {
                Component* candidate = target->ComponentAt(c);
                const TypeInfo* type = candidate->Type() ? candidate->Type() : TypeRegistry::Of(*candidate);
                if (type && type->IsA(*wanted)) owner = candidate;
            }
            if (!owner) {
                Log::Warning(
                    Format("Animator on \"{0}\": {1}: track {2} keys a {3} on \"{4}\", which has none",
                           GetNode()->Name, clip->SourcePath, i, track.Component, target->Name));
                continue;
            }
            PropertyBinding p;
            p.Target = owner;
            p.Track = index;
            // A property the component publishes itself comes before a reflected field of the same
            // name.
            if (auto* published = dynamic_cast<AnimatedProperties*>(owner)) {
                p.Handle = published->FindAnimatedProperty(track.Property);
                if (p.Handle >= 0) p.Properties = published;
            }
            if (!p.Properties) {
                const TypeInfo* type = owner->Type() ? owner->Type() : TypeRegistry::Of(*owner);
                const FieldInfo* field = type ? type->FindField(track.Property) : nullptr;
                if (field && field->writeNumber) {
                    p.Field = field;
                } else if (type) {
                    // "Color.a", "Offset.y": one channel of a vector field.
                    const std::string_view name = track.Property;
                    const size_t dot = name.rfind('.');
                    // The suffix must be one letter: "Color.a" has its dot at 5 and size 7, giving
                    // channel 3, while "Offset.xy" gives -1.
                    const int channel =
                        dot != std::string_view::npos && dot + 2 == name.size() ? ChannelOf(name.back()) : -1;
                    const FieldInfo* vector = channel >= 0 ? type->FindField(name.substr(0, dot)) : nullptr;
                    if (vector && vector->writeChannel && channel < vector->channels) {
                        p.Field = vector;
                        p.Channel = channel;
                    }
                }
            }
            if (!p.Properties && !p.Field) {
                Log::Warning(Format("Animator on \"{0}\": {1}: track {2}: {3} has no animatable \"{4}\"",
                                    GetNode()->Name, clip->SourcePath, i, track.Component, track.Property));
                continue;
            }
            b.Properties.push_back(p);
        }
    }
}

void Animator::ApplyPose() {
    if (state_ < 0 || static_cast<size_t>(state_) >= bindings_.size()) return;
    const auto& clip = bound_->States[static_cast<size_t>(state_)].Clip;
    if (!clip) return;
    // A non-looping time can be past the end, so the clamp holds the last pose.
    const float t = Looping() ? time_ : std::clamp(time_, 0.0f, clip->Length);
    const auto value = [&](int16_t track) {
        return clip->Tracks[static_cast<size_t>(track)].Curve.Evaluate(t);
    };
    const uint32_t serial = serial_;
    const StateBinding& b = bindings_[static_cast<size_t>(state_)];
    for (const NodeBinding& n : b.Nodes) {
        Node* node = n.Target.Get();
        if (!node) continue;
        bool moved = false, turned = false, scaled = false;
        glm::vec3 position = node->LocalPosition();
        // Unkeyed rotation channels return to the angles taken at bind time, while unkeyed
        // position and scale channels keep what the node has now.
        glm::vec3 euler = n.RestEuler;
        glm::vec3 scale = node->LocalScale();
        for (int c = 0; c < 3; ++c) {
            if (n.Position[c] >= 0) position[c] = value(n.Position[c]), moved = true;
            if (n.Rotation[c] >= 0) euler[c] = value(n.Rotation[c]), turned = true;
            if (n.Scale[c] >= 0) scale[c] = value(n.Scale[c]), scaled = true;
        }
        if (moved) node->SetLocalPosition(position);
        if (turned) node->SetLocalRotation(EulerDegreesToQuat(euler));
        if (scaled) node->SetLocalScale(scale);
        if (n.Active >= 0) {
            // Values from 0.5 up mean active. SetActive is called only on a change, and after the
            // transform is written.
            const bool active = clip->Tracks[static_cast<size_t>(n.Active)].Curve.EvaluateStep(t) >= 0.5f;
            if (node->ActiveSelf() != active) {
                node->SetActive(active);
                if (!StillMine(serial)) return;  // it switched off this animator's own branch
            }
        }
    }
    for (const PropertyBinding& p : b.Properties) {
        // A lost target must be skipped before p.Properties is touched, since that raw pointer
        // refers to the same component.
        Component* target = p.Target.Get();
        if (!target) continue;
        if (p.Properties)
            p.Properties->SetAnimatedProperty(p.Handle, value(p.Track));
        else if (p.Channel >= 0)
            p.Field->writeChannel(*target, p.Channel, value(p.Track));
        else
            p.Field->writeNumber(*target, value(p.Track));
    }
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Animator)
