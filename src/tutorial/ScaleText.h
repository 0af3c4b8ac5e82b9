#pragma once
#include <span>

#include "core/LiveCoreObject.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {
class RectTransform;
}
class ControlsTips;
class InputSource;

// A tip illustration that swells with the player's own input: scale 1 at rest, 1.2 at a full tap or hold.
// It follows the inputs the tip panel was last given by the tutorial level.
class ScaleText : public LiveCoreObject {
public:
    enum class Mode : int { Tap = 0, Hold = 1, Release = 2 };

    tw::Ref<::ControlsTips> ControlsTips;  // authored
    tw::Ref<::InputSource> InputSource;    // taken from the panel when it is given inputs
    Mode Type = Mode::Tap;                 // authored

    void Init() override;
    void Finish() override;
    void SetInputs();
    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<ScaleText>& type);
    friend std::span<const tw::EnumName<Mode>> EnumNamesOf(Mode);

    tw::Ref<tw::RectTransform> _rect;
    bool _on = false;
};
