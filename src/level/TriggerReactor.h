#pragma once
#include "level/Interactable.h"

class TriggerZone;

// Base of every behaviour attached to a region: hears the TriggerZone on its own node while its level is
// active. A subclass that overrides Activate or Deactivate and still needs the zone calls the base.
class TriggerReactor : public Interactable {
public:
    void Prepare() override;
    void Activate() override;
    // Stops listening; an occupied zone is then cleared and its exit raised for the remaining listeners.
    void Deactivate() override;
    virtual void Entered() {}
    virtual void Exited() {}

    static void Reflect(tw::TypeBuilder<TriggerReactor>& type);

protected:
    tw::Ref<TriggerZone> _trigger;
};
