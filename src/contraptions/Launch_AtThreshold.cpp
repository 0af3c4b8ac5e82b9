/*
 * Turns a continuous signal into single shots with a latch: firing sets _cooling, and only an
 * output at or below Threshold clears it.
 */
#include "contraptions/Launch_AtThreshold.h"

#include "input/InputSource.h"

void Launch_AtThreshold::CommenceUpdate() {
    const ::InputSource* source = InputSource.Get();
    if (!source) return;
    // With Threshold 0.5 and the ball inside, outputs 0.6, 0.7, 0.5, 0.6 fire on the first and
    // last.
    if (source->Output > Threshold) {
        if (!_cooling && BallInside()) {
            Launch(1.0f);
            _cooling = true;
        }
    } else {
        _cooling = false;
    }
}

void Launch_AtThreshold::Reflect(tw::TypeBuilder<Launch_AtThreshold>& type) {
    type.Base<Launcher>()
        .Field("InputSource", &Launch_AtThreshold::InputSource)
        .Field("Threshold", &Launch_AtThreshold::Threshold);
}

TW_REGISTER_COMPONENT(Launch_AtThreshold)
