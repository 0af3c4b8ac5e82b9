#pragma once
#include <span>

#include "contraptions/Launcher.h"
#include "platform/os/Log.h"
#include "platform/reflect/FieldCodec.h"

class InputSource;

// The finger rule that Launch_Finger and Launch_ToTarget share: with the ball in the volume and the
// launcher not cooling down, a tap fires at full thrust (Down), or a release fires at the source's Output
// (Up: a source that charges while the finger is held sets the shot's strength). The variants differ only
// in when they read the mode and how loudly they warn about a missing source; not placeable itself.
class FingerLauncher : public Launcher {
public:
    enum class FingerValue : int { Up = 0, Down = 1 };

    tw::Ref<::InputSource> InputSource;
    FingerValue OnUpOrDown = FingerValue::Down;

    void OnTap() override { TapRule(); }
    void OnRelease() override { ReleaseRule(); }

    static void Reflect(tw::TypeBuilder<FingerLauncher>& type);
    friend std::span<const tw::EnumName<FingerValue>> EnumNamesOf(FingerValue);

protected:
    // Whether this launcher fires on releases rather than taps.
    virtual bool FiresOnRelease() const = 0;
    void TapRule();
    void ReleaseRule();
    // Mode Up without a source: such a launcher ignores releases, which a level author must hear about.
    void WarnIfUpWithoutSource(tw::LogLevel level) const;
};
