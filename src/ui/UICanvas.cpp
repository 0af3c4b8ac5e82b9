/*
 * Keeps a panel's canvas, raycaster and Active flag in step, and can sound its opening and
 * closing. PreInit has to run before the first Show, since it looks up the components that Switch
 * works on. Show and Hide do not check the current state, so a repeated call plays its sound
 * again.
 */
#include "ui/UICanvas.h"

#include "audio/AudioPaths.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "platform/scene/Node.h"

namespace BrassOwl::MenuUI {

void UICanvas::PreInit() {
    tw::Node* node = GetNode();
    _canvas = node->GetComponent<tw::Canvas>();
    _rect = node->GetComponent<tw::RectTransform>();
    _raycaster = node->GetComponent<tw::GraphicRaycaster>();
    // Goes through Switch and not Hide, so starting hidden plays no close sound even when Audible
    // is set.
    Switch(false);
    Active = false;
}

void UICanvas::Show() {
    Switch(true);
    Active = true;
    if (Audible) PlayMenuSound(AudioPaths::MenuOpen);
}

void UICanvas::Hide() {
    Switch(false);
    Active = false;
    if (Audible) PlayMenuSound(AudioPaths::MenuClose);
}

void UICanvas::Switch(bool on) {
    if (tw::Canvas* c = _canvas.Get()) c->SetEnabled(on);
    if (tw::GraphicRaycaster* r = _raycaster.Get()) r->SetEnabled(on);
}

void UICanvas::PlayMenuSound(const char* path) {
    if (::GameCore* hub = GameCore.Get())
        if (SoundPrompter* sounds = hub->SoundPrompter.Get()) sounds->PlaySound(path);
}

void UICanvas::Reflect(tw::TypeBuilder<UICanvas>& type) {
    type.Base<LiveCoreObject>()
        .Field("Audible", &UICanvas::Audible)
        .Method("Show", &UICanvas::Show)
        .Method("Hide", &UICanvas::Hide);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::UICanvas)
