#include "core/DeviceGetter.h"

#include <cmath>

#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"

float DeviceGetter::DeviceDiagonalSizeInInches() {
    const float dpi = tw::Screen::Dpi();
    // An unknown density must not turn every screen into an infinitely large tablet.
    float inches = 0.0f;
    if (dpi > 0.0f) {
        const float w = static_cast<float>(tw::Screen::Width()) / dpi;
        const float h = static_cast<float>(tw::Screen::Height()) / dpi;
        inches = std::sqrt(h * h + w * w);
    }
    tw::Log::Debug(tw::Format("Getting device inches: {0}", inches));
    return inches;
}

bool DeviceGetter::IsTablet() {
    return DeviceDiagonalSizeInInches() > 6.5f;
}
