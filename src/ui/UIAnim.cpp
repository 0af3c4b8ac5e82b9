/*
 * Exposes the preset's curve and duration as fields to author.
 */
#include "ui/UIAnim.h"

void UIAnim::Reflect(tw::TypeBuilder<UIAnim>& type) {
    type.Field("Ease", &UIAnim::Ease).Field("Duration", &UIAnim::Duration);
}

TW_REGISTER_COMPONENT(UIAnim)
