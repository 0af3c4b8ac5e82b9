/*
 * Answers both overlay calls with a log line, reads none of their arguments and keeps no state.
 */
#include "services/AccessPoint.h"

#include "platform/os/Log.h"

void AccessPoint::ShowAccessPoint(bool, int) {
    tw::Log::Info("GKAccessPoint not available");
}

void AccessPoint::ShowHighlights(bool) {
    tw::Log::Info("GKAccessPoint not available");
}

void AccessPoint::Reflect(tw::TypeBuilder<AccessPoint>&) {}

TW_REGISTER_COMPONENT(AccessPoint)
