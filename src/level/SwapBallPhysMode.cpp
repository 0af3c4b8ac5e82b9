/*
 * Formats the authored number into a log line when Entered runs; nothing here touches the ball or
 * its collision settings.
 */
#include "level/SwapBallPhysMode.h"

#include "platform/os/Format.h"
#include "platform/os/Log.h"

void SwapBallPhysMode::Entered() {
    tw::Log::Info(tw::Format("<color=orange>Ball collision mode changed to {0}// DISABLED!</color>",
                             DynamicOrSpeculative));
}

void SwapBallPhysMode::Reflect(tw::TypeBuilder<SwapBallPhysMode>& type) {
    type.Base<TriggerReactor>().Field("DynamicOrSpeculative", &SwapBallPhysMode::DynamicOrSpeculative);
}

TW_REGISTER_COMPONENT(SwapBallPhysMode)
