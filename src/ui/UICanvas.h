#pragma once
#include "core/LiveCoreObject.h"

namespace BrassOwl::MenuUI {

// Base of every screen panel. Panels start hidden (PreInit) and are shown and hidden by their canvas
// controller when the UI state changes; subclasses animate Show and Hide.
class UICanvas : public LiveCoreObject {
public:
    bool Active = false;   // true while shown
    bool Audible = false;  // authored: play the menu open and close sounds

    void PreInit() override;
    virtual void Show();
    virtual void Hide();

    static void Reflect(tw::TypeBuilder<UICanvas>& type);
};

}  // namespace BrassOwl::MenuUI
