#pragma once
#include <vector>

#include "level/SceneObject.h"

class Interactable;

// Hands the finger's taps and releases to the level's interactables, in hierarchy order, while the level
// is active (it subscribes at Activate and unsubscribes at Deactivate). Interactables get their Finger
// from here alone, so every level whose contraptions answer the finger holds one TapManager.
class TapManager : public SceneObject {
public:
    void Prepare() override;
    void Activate() override;
    void Deactivate() override;

    void PromptTap();
    void PromptRelease();

    static void Reflect(tw::TypeBuilder<TapManager>& type);

private:
    std::vector<tw::Ref<Interactable>> _interactables;  // active ones below the level root, at Prepare
    tw::Ref<InputChecker> _listenedTo;                  // the finger subscribed to, for unsubscribing
};
