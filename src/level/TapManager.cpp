/*
 * Relays tap and release events from the hub's finger to the interactables gathered at Prepare.
 * Activate subscribes and gives each interactable the finger; Deactivate unsubscribes. Both
 * handlers walk the same stored list, so an interactable added or switched on after Prepare is not
 * reached.
 */
#include "level/TapManager.h"

#include "input/InputChecker.h"
#include "level/Interactable.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"

void TapManager::Prepare() {
    std::vector<Interactable*> found;
    if (::SceneCore* hub = SceneCore.Get())
        if (tw::Node* root = hub->SceneObjectsRoot.Get()) root->GetComponentsInChildren(found, false);
    _interactables.assign(found.begin(), found.end());
}

void TapManager::Activate() {
    ::SceneCore* hub = SceneCore.Get();
    InputChecker* finger = hub ? hub->Finger.Get() : nullptr;
    // Without a finger nothing is subscribed and _listenedTo stays empty, which leaves Deactivate
    // nothing to undo.
    if (!finger) {
        tw::Log::Error("<color=red>Assign Finger</color>");
        return;
    }
    finger->TapEvent.Subscribe(this, &TapManager::PromptTap);
    finger->ReleaseEvent.Subscribe(this, &TapManager::PromptRelease);
    // Kept because the hub's Finger could differ by the time of Deactivate, and unsubscribing must
    // reach the finger subscribed to here.
    _listenedTo = finger;
    tw::ForEachLive(_interactables, [finger](Interactable& i) { i.Finger = finger; });
}

void TapManager::Deactivate() {
    if (InputChecker* finger = _listenedTo.Get()) {
        finger->TapEvent.Unsubscribe(this, &TapManager::PromptTap);
        finger->ReleaseEvent.Unsubscribe(this, &TapManager::PromptRelease);
    }
    _listenedTo.Reset();
}

void TapManager::PromptTap() {
    tw::ForEachLive(_interactables, [](Interactable& i) { i.OnTap(); });
}

void TapManager::PromptRelease() {
    tw::ForEachLive(_interactables, [](Interactable& i) { i.OnRelease(); });
}

void TapManager::Reflect(tw::TypeBuilder<TapManager>& type) {
    type.Base<SceneObject>()
        .Method("PromptTap", &TapManager::PromptTap)
        .Method("PromptRelease", &TapManager::PromptRelease);
}

TW_REGISTER_COMPONENT(TapManager)
