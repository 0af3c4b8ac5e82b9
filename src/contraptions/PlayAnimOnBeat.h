#pragma once
#include <string>

#include "level/SceneObject.h"

namespace tw {
class Animator;
}
class AdvancedBeatInput;

// Follows a beat input's direction changes with an animator bool ("Change" by default): true while the
// input rises, false while it falls. The animator stands still while the level is inactive.
class PlayAnimOnBeat : public SceneObject {
public:
    tw::Ref<AdvancedBeatInput> Input;

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void PlayAnim(bool up);

    static void Reflect(tw::TypeBuilder<PlayAnimOnBeat>& type);

private:
    tw::Ref<tw::Animator> _animator;
    std::string _boolName = "Change";
    int _boolHash = 0;
    tw::Ref<AdvancedBeatInput> _listenedTo;
};
