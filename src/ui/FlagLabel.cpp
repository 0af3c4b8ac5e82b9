/*
 * Passes the wanted visibility straight to the node's active flag.
 */
#include "ui/FlagLabel.h"

#include "platform/scene/Node.h"

void FlagLabel::ToggleFlag(bool visible) {
    GetNode()->SetActive(visible);
}

void FlagLabel::Reflect(tw::TypeBuilder<FlagLabel>&) {}

TW_REGISTER_COMPONENT(FlagLabel)
