#pragma once
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/input/PointerTarget.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

class Button;
class ConsentToggle;

// The privacy service's consent dialog, authored as a panel: its title and texts, the ConsentToggles
// below it (in hierarchy order) and its action buttons. The node stays inactive until Show. Pressing an
// action button hides the dialog and raises Completed once with every toggle's id and state. A
// dismissible dialog also completes when its DismissButton (the backdrop) is pressed; a dialog shown as
// not dismissible ignores it, so the player must answer through the action buttons. While it shows, the
// presses that have no place (Space, a gamepad's button) answer it with the first action button instead
// of reaching the game behind it.
class ConsentDialog : public Component, public PointerTarget {
public:
    struct ToggleResult {
        std::string Id;
        bool On = false;
    };

    std::vector<Ref<Button>> ActionButtons;
    Ref<Button> DismissButton;

    Event<ConsentDialog&, const std::vector<ToggleResult>&> Completed;

    void Show(bool dismissible);
    bool IsShowing() const;
    std::vector<ConsentToggle*> Toggles() const;
    // Title of an action button: the first text label on or below it.
    void SetActionButtonTitle(size_t index, std::string_view title);

    int PointerPriority() const override { return kPointerPriorityUi + 50; }
    bool ContainsScreenPoint(const glm::vec2&) const override { return false; }
    bool TakesWholeScreenPresses() const override { return true; }
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override { Answer(); }

    static void Reflect(TypeBuilder<ConsentDialog>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Answer();
    void Wire();
    bool wired_ = false;
    bool dismissible_ = false;
};

}  // namespace tw
