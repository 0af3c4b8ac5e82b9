/*
 * Registers an intermediate type that adds no fields of its own.
 */
#include "audio/BespokeSoundOnInput.h"

void BespokeSoundOnInput::Reflect(tw::TypeBuilder<BespokeSoundOnInput>& type) {
    type.Base<BespokeSound>();
}

TW_REGISTER_COMPONENT(BespokeSoundOnInput)
