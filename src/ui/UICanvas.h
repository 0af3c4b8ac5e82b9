#pragma once
#include "core/LiveCoreObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace BrassOwl::MenuUI {

// Base of every screen panel. Panels start hidden (PreInit) and are shown and hidden by their canvas
// controller when the UI state changes; subclasses animate Show and Hide. Showing switches the UI canvas
// on the same node and its touch raycaster on, hiding switches both off, so a hidden panel is neither
// drawn nor touched.
class UICanvas : public LiveCoreObject {
public:
    bool Active = false;   // true while shown
    bool Audible = false;  // authored: play the menu open and close sounds

    void PreInit() override;
    virtual void Show();
    virtual void Hide();

    static void Reflect(tw::TypeBuilder<UICanvas>& type);

protected:
    // Looked up on the same node at PreInit; absent ones are left alone.
    tw::Ref<tw::Canvas> _canvas;
    tw::Ref<tw::RectTransform> _rect;
    tw::Ref<tw::GraphicRaycaster> _raycaster;

private:
    void Switch(bool on);
    void PlayMenuSound(const char* path);
};

}  // namespace BrassOwl::MenuUI
