/*
 * Registers a launcher that adds no firing rule to its base.
 */
#include "contraptions/Launch_General.h"

void Launch_General::Reflect(tw::TypeBuilder<Launch_General>& type) {
    type.Base<Launcher>();
}

TW_REGISTER_COMPONENT(Launch_General)
