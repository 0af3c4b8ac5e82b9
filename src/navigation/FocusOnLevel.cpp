#include "navigation/FocusOnLevel.h"

void FocusOnLevel::Reflect(tw::TypeBuilder<FocusOnLevel>& type) {
    type.Base<LiveCoreObject>();
}

TW_REGISTER_COMPONENT(FocusOnLevel)
