#pragma once
#include <span>

#include "contraptions/Launcher.h"
#include "platform/reflect/FieldCodec.h"

class InputSource;

// Fires on the finger while the ball is in its volume and it is not cooling down: on a tap at full
// thrust (Down), or on a release at the source's Output (Up: a charging source sets the shot's strength).
// It reads the volume's flag directly and does not listen to the volume's events.
class Launch_Finger : public Launcher {
public:
    enum class FingerValue : int { Up = 0, Down = 1 };

    tw::Ref<::InputSource> InputSource;
    FingerValue OnUpOrDown = FingerValue::Down;

    void Activate() override;
    void OnTap() override;
    void OnRelease() override;

    static void Reflect(tw::TypeBuilder<Launch_Finger>& type);
    friend std::span<const tw::EnumName<FingerValue>> EnumNamesOf(FingerValue);

protected:
    void TapRule();
    void ReleaseRule();

    bool _onUp = false;
};
