/*
 * Completes a clip once its tracks and events are filled in, putting events in time order and
 * settling its length.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace tw {

void AnimationClip::Finish(float authoredLength) {
    std::stable_sort(Events.begin(), Events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.Time < b.Time; });
    if (authoredLength >= 0.0f) {
        Length = authoredLength;
        return;
    }
    // Curves keep their keys sorted, so the last key is the latest: keys up to 1.5 and an event at
    // 2 give 2.
    float end = 0.0f;
    for (const ClipTrack& t : Tracks)
        if (!t.Curve.Keys().empty()) end = std::max(end, t.Curve.Keys().back().time);
    for (const ClipEvent& e : Events)
        end = std::max(end, e.Time);
    Length = end;
}

}  // namespace tw
