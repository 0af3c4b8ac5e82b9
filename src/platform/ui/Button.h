#pragma once
#include "platform/event/Event.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace tw {

// A pressable UI element: a release over the element it was pressed on raises OnClick (listeners added
// with OnClick.Subscribe). While pressed its target graphic (the graphic on its node unless set) is
// tinted PressedColor; not Interactable (or under a canvas group that is not), it is tinted
// DisabledColor and ignores presses.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    Button() : Component(TickUpdate) {}

    bool Interactable = true;
    Ref<Graphic> TargetGraphic;
    glm::vec4 NormalColor{1.0f};
    glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<> OnClick;

    // Whether presses count now (the flag and every canvas group above).
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // Clicks from code, as a press and release would (tests, keyboard shortcuts).
    void Click();

    void OnPointerDown(const UiPointerEvent& e) override;
    void OnPointerUp(const UiPointerEvent& e) override;
    void OnPointerClick(const UiPointerEvent& e) override;

    static void Reflect(TypeBuilder<Button>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Graphic* Target() const;
    void ApplyTint();
    bool pressed_ = false;
};

}  // namespace tw
