/*
 * Fills a version label during the PreInit phase.
 */
#include "core/AssignVersionNumber.h"

#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/ui/Text.h"

void AssignVersionNumber::PreInit() {
    // Without a label the error is logged and startup goes on; Reflect also marks the field as
    // required.
    if (tw::Text* text = _text.Get())
        text->SetText(tw::Application::Version());
    else
        tw::Log::Error("<color=red>Assign _text</color>");
}

void AssignVersionNumber::Reflect(tw::TypeBuilder<AssignVersionNumber>& type) {
    type.Base<CoreObject>().Field("_text", &AssignVersionNumber::_text).Required();
}

TW_REGISTER_COMPONENT(AssignVersionNumber)
