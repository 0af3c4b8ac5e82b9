#pragma once
#include <string>

#include "platform/os/LogPlace.h"
#include "platform/scene/Object.h"

namespace tw {

class Component;

// "scenes/level1.json: Level1/Objects/Ball / BallCore": the scene file, the node path and the type of a
// component, as a level author finds it in the content.
std::string DescribeComponentPlace(const Component& component);

// A log place for the lines a component writes during one lifecycle call:
//     const LogPlace at = PlaceOf(object);
//     object.Init();
inline LogPlace PlaceOf(const Component& component) {
    return LogPlace(&component, [](const void* who) {
        return DescribeComponentPlace(*static_cast<const Component*>(who));
    });
}

// ForEachLive with each call inside its component's log place: what the hubs use for lifecycle phases.
template <class Refs, class F>
void ForEachLivePlaced(const Refs& refs, F&& call) {
    ForEachLive(refs, [&call](auto& object) {
        const LogPlace at = PlaceOf(object);
        call(object);
    });
}

}  // namespace tw
