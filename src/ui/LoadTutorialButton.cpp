/*
 * Hands a press to a SceneDirector after the base button action. Init searches the world only when
 * no director was authored; with none found, a press does just the base action.
 */
#include "ui/LoadTutorialButton.h"

#include "core/SceneDirector.h"
#include "platform/scene/World.h"

void LoadTutorialButton::Init() {
    UIButton::Init();
    if (!SceneDirector)
        SceneDirector = GetWorld() ? GetWorld()->FindObjectOfType<::SceneDirector>(true) : nullptr;
}

void LoadTutorialButton::DoThing() {
    UIButton::DoThing();
    if (::SceneDirector* director = SceneDirector.Get()) director->ReplayTutorial();
}

void LoadTutorialButton::Reflect(tw::TypeBuilder<LoadTutorialButton>& type) {
    type.Base<UIButton>().Field("SceneDirector", &LoadTutorialButton::SceneDirector);
}

TW_REGISTER_COMPONENT(LoadTutorialButton)
