#pragma once
#include "core/CoreObject.h"
#include "platform/anim/Color.h"

namespace tw {
class Camera;
}
class StateController;

// While the settings overlay is open the camera clears to a solid colour, so the settings stand on a plain
// backdrop instead of the levels; in every other overlay state it clears depth only and draws over the
// cameras before it.
class ChangeDepthInSettings : public CoreObject {
public:
    tw::Ref<StateController> _state;     // authored
    tw::Ref<tw::Camera> _cam;            // authored
    tw::Color Color = tw::Color::Black;  // authored: the backdrop behind the settings

    void PreInit() override;
    void Finish() override;
    void CheckState();

    static void Reflect(tw::TypeBuilder<ChangeDepthInSettings>& type);

private:
    tw::Ref<StateController> _subscribed;
};
