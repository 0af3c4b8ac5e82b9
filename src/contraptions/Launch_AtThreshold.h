#pragma once
#include "contraptions/Launcher.h"

class InputSource;

// Fires once each time the source's Output rises above Threshold with the ball in its volume (or the
// ball arrives while it is above and nothing fired since it last fell). Checked every frame.
class Launch_AtThreshold : public Launcher {
public:
    tw::Ref<::InputSource> InputSource;
    float Threshold = 0.5f;

    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<Launch_AtThreshold>& type);

private:
    bool _cooling = false;
};
