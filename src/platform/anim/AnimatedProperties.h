#pragma once
#include <string_view>

namespace tw {

// Implemented by components that publish named float properties for animation clips to key: a
// renderer's material colours ("_Color.r" ... "_Color.a") and floats ("_SCENE_LIGHT_EFFECT"), a canvas
// group's "alpha". An animator resolves each keyed name once, when it binds its clips, and then only
// writes by handle, so the per-frame cost is one virtual call per keyed channel.
class AnimatedProperties {
public:
    virtual ~AnimatedProperties() = default;
    // A handle (0 or more) for the property, or -1 when this component has no such property.
    virtual int FindAnimatedProperty(std::string_view name) const = 0;
    virtual void SetAnimatedProperty(int handle, float value) = 0;
};

// Splits "name.r" / ".g" / ".b" / ".a" into the colour's name and its channel index 0..3, for
// implementers that key colours channel by channel. False when `property` names no colour channel.
bool SplitColorChannel(std::string_view property, std::string_view& colorName, int& channel);

}  // namespace tw
