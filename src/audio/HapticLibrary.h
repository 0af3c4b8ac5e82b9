#pragma once
#include <vector>

#include "audio/HapticItem.h"
#include "core/LiveCoreObject.h"

// Development: plays authored haptic clips by index, with light impact as the fallback.
class HapticLibrary : public LiveCoreObject {
public:
    std::vector<HapticItem> HapticItems;

    // An index outside the list is logged and plays nothing.
    virtual void PlayHapticClip(int index);

    static void Reflect(tw::TypeBuilder<HapticLibrary>& type);
};
