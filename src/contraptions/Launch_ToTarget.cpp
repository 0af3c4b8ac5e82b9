/*
 * Runs the base launcher's activation, then logs an error if release mode lacks a source.
 */
#include "contraptions/Launch_ToTarget.h"

void Launch_ToTarget::Activate() {
    Launcher::Activate();
    WarnIfUpWithoutSource(tw::LogLevel::Error);
}

void Launch_ToTarget::Reflect(tw::TypeBuilder<Launch_ToTarget>& type) {
    type.Base<FingerLauncher>();
}

TW_REGISTER_COMPONENT(Launch_ToTarget)
