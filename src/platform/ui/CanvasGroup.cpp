/*
 * Exposes the group's settings to reflection; the group does no work itself, other UI code reads
 * its fields while walking nodes.
 */
#include "platform/ui/CanvasGroup.h"

namespace tw {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::CanvasGroup)
