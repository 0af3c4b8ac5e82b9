#include "ui/UICanvas.h"

namespace BrassOwl::MenuUI {

// The UI layer's canvas and touch raycaster on this node are switched together with Active, and Audible
// panels play "event:/SFX/UI/MainMenu/MenuOpen" / "event:/SFX/UI/MainMenu/MenuClose" through the sound
// prompter; both join here with the UI layer and the sound prompter.

void UICanvas::PreInit() { Active = false; }

void UICanvas::Show() { Active = true; }

void UICanvas::Hide() { Active = false; }

void UICanvas::Reflect(tw::TypeBuilder<UICanvas>& type) {
    type.Base<LiveCoreObject>()
        .Field("Audible", &UICanvas::Audible)
        .Method("Show", &UICanvas::Show)
        .Method("Hide", &UICanvas::Hide);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::UICanvas)
