#pragma once
#include <string>
#include <vector>

#include "core/LiveCoreObject.h"

class StateController;

// Shows the panels (UICanvas) on its node and below while the UI is in one of its states, and hides them
// otherwise. Panels already in the wanted state get no call, so their animations run only on real changes.
class CanvasController : public LiveCoreObject {
public:
    tw::Ref<::StateController> StateController;  // authored
    std::vector<std::string> StatesRequired;     // authored copies of the controller's state names
    bool Overlay = false;                        // compare with the overlay state instead of the main state
    bool IsSecret = false;                       // switched off at Begin and never shown

    void Init() override;
    void Begin() override;
    void Finish() override;

    void ShowOrHideIfNeeded();
    bool CanvasIsNeeded() const;
    // Shows or hides every panel on an active node at or below this one, in hierarchy order.
    void SetChildMenuVisibility(bool needed);

    static void Reflect(tw::TypeBuilder<CanvasController>& type);
};
