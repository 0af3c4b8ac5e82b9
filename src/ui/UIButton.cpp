/*
 * Connects a button's click to an overridable action. Init picks the click source, copies the
 * hub's sound, haptic and state references and subscribes; Finish takes the subscription back. A
 * click goes through TryToDoThing to the virtual DoThing, so a subclass that wants the overlay
 * closed must call the base version.
 */
#include "ui/UIButton.h"

#include "audio/HapticPrompter.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

void UIButton::Init() {
    LiveCoreObject::Init();
    const ::GameCore* hub = GameCore.Get();
    // Deferred: the rest of the set-up still runs this time, as for any other button.
    if (!NeededOnTablet && hub && hub->Device == ::GameCore::TypeOfDevice::Ipad)
        if (tw::World* world = GetWorld()) world->Destroy(GetNode());
    _button = AltButton ? AltButton : tw::Ref<tw::Button>(GetNode()->GetComponent<tw::Button>());
    if (hub) {
        _soundPrompter = hub->SoundPrompter;
        _hapticPrompter = hub->HapticPrompter;
        _stateController = hub->StateController;
    } else {
        // Not fatal: the click is still subscribed below, but no state controller is set here for
        // HideAfterClick to work through.
        tw::Log::Error("<color=red>Assign GameCore</color>");
    }
    if (tw::Button* button = _button.Get()) button->OnClick.Subscribe(this, &UIButton::TryToDoThing);
}

void UIButton::Finish() {
    // Must name the same button and method as the subscription in Init, so _button should not be
    // changed in between.
    if (tw::Button* button = _button.Get()) button->OnClick.Unsubscribe(this, &UIButton::TryToDoThing);
}

void UIButton::TryToDoThing() {
    DoThing();
}

void UIButton::DoThing() {
    if (!HideAfterClick) return;
    if (::StateController* states = _stateController.Get()) states->SetOverlayState(states->NoOverlayState);
}

void UIButton::Reflect(tw::TypeBuilder<UIButton>& type) {
    type.Base<LiveCoreObject>()
        .Field("NeededOnTablet", &UIButton::NeededOnTablet)
        .Field("AltButton", &UIButton::AltButton)
        .Field("HideAfterClick", &UIButton::HideAfterClick)
        .Method("TryToDoThing", &UIButton::TryToDoThing);
}

TW_REGISTER_COMPONENT(UIButton)
