/*
 * Replaces the base button action with a log entry naming the tapped node; UIButton::DoThing is
 * not called.
 */
#include "ui/BadgesButton.h"

#include "platform/os/Log.h"
#include "platform/scene/Node.h"

void BadgesButton::DoThing() {
    tw::Log::Info("<color=magenta>Tapped badges button</color> " + GetNode()->Name);
}

void BadgesButton::Reflect(tw::TypeBuilder<BadgesButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(BadgesButton)
