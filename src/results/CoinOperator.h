#pragma once
#include "level/SceneObject.h"
#include "platform/event/Event.h"

class Dispenser;
class CoinController;
class SlotLight;
class TriggerZone;

// The level's ball release: a coin goes in (its animation), the run starts, the dispenser animates and
// fires the ball through its launcher. Each step reports its end through an event of its clip. Between
// runs it waits for a coin with the slot light on (after the level begins and after every death).
class CoinOperator : public SceneObject {
public:
    tw::Ref<::Dispenser> Dispenser;            // authored
    tw::Ref<::CoinController> CoinController;  // authored
    tw::Ref<::SlotLight> SlotLight;            // authored
    // Authored, optional: a dispenser fed by the ball itself (the tutorial's). A coin is then taken only
    // while the ball lies in this zone, and the slot awaits one as soon as the ball rolls in.
    tw::Ref<TriggerZone> Hopper;
    bool IsBusy = false;  // from Dispense until the dispenser has fired

    tw::Event<> Dispensed;        // the coin is in: the run starts
    tw::Event<> AwaitingPull;     // a coin may be inserted
    tw::Event<> NotAwaitingPull;  // a coin may no longer be inserted

    // Starts the release sequence. Does not test IsBusy: its callers do. With a Hopper and no ball in it,
    // refuses the coin.
    void Dispense();
    void AnticipateCoin();
    void UnanticipateCoin();

    void Activate() override;
    void Deactivate() override;
    void Begin() override { AnticipateCoin(); }

    static void Reflect(tw::TypeBuilder<CoinOperator>& type);

private:
    void CoinIsIn();
    void HopperFilled();
    tw::Ref<::BallCore> _wiredBall;
};
