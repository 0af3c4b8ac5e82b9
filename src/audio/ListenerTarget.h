#pragma once

namespace tw {
class AudioListener;
class Component;
class Node;
}  // namespace tw

// What the core and in-level listeners share: finding their audio listener and moving its attenuation
// point onto a target.
namespace ListenerTarget {
// The listener on the component's node or below it; else the one in force.
tw::AudioListener* FindListener(const tw::Component& owner);
// Puts the attenuation point on `target`, or on `fallback` while the target is cleared (a level in focus
// without a ball), so sounds are not measured from where a removed ball last was.
void MoveAttenuation(tw::AudioListener* listener, const tw::Node* target, const tw::Node* fallback);
}  // namespace ListenerTarget
