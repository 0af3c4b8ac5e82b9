/*
 * Carries linear progress across a deactivation: Deactivate saves _trueOutput and Activate puts it
 * back, or 0 if nothing was saved yet.
 */
#include "input/InputSource.h"

void InputSource::Activate() {
    _trueOutput = _trueOutputOnDeactivation;
}

void InputSource::Deactivate() {
    _trueOutputOnDeactivation = _trueOutput;
}

void InputSource::Reflect(tw::TypeBuilder<InputSource>& type) {
    type.Base<Interactable>()
        .Field("Output", &InputSource::Output)
        .Field("CumulativeOutput", &InputSource::CumulativeOutput);
}

TW_REGISTER_COMPONENT(InputSource)
