#pragma once
#include "core/LiveCoreObject.h"

class Scroller;

// A value that eases to 1 when the carousel focuses a level and back to 0 when it lets go, for menus
// and backgrounds that move with the focus. Each frame closes the remaining gap by the fraction _timer,
// so the value arrives exactly 1 / FocusSpeed seconds after the zoom; a zoom issued midway starts from
// where the value stands.
class ChangeFocus : public LiveCoreObject {
public:
    float FocusSpeed = 2.0f;  // authored, per second
    int targetVal = 0;        // 1 focused, 0 not

    void PreInit() override;
    void CoreUpdate() override;

    void ZoomIn() { Zoom(true); }
    void ZoomOut() { Zoom(false); }
    virtual void Zoom(bool inOrOut);
    float FocusValue() const { return _focusValue; }

    static void Reflect(tw::TypeBuilder<ChangeFocus>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float _timer = 1.0f;
    float _focusValue = 0.0f;

private:
    // The hub arrives from the driver after the first enable; whichever comes last subscribes.
    void SubscribeToCarousel();
    tw::Ref<::Scroller> _subscribed;
};
