#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace tw {

// The ears of the game, on a node (usually the camera): sounds pan by where they lie relative to this
// node. Distance attenuation is measured from `AttenuationObject` instead when that is set, so the ears
// can stay with the camera while the loudness follows the ball. The most recently enabled listener wins.
class AudioListener : public Component {
public:
    Ref<Node> AttenuationObject;

    // The listener in force, or null.
    static AudioListener* Active();
    glm::vec3 AttenuationPosition() const;

    static void Reflect(TypeBuilder<AudioListener>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Ref<AudioListener>>& Enabled();
};

}  // namespace tw
