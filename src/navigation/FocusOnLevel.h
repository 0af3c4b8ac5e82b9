#pragma once
#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"

// The camera's glide between the row of levels and a focused level. So far the signal the rest of the game
// waits for: DoneShifting, raised once per glide when it passes the level's activation point (the level
// selector, the scene director and the record checker listen to it).
class FocusOnLevel : public LiveCoreObject {
public:
    tw::Event<> DoneShifting;

    static void Reflect(tw::TypeBuilder<FocusOnLevel>& type);
};
