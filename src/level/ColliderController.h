#pragma once
#include <vector>

#include "level/SceneObject.h"

class CoinOperator;
class LevelZone;

// Switches the level's collider zones: exactly the current zone's colliders are on. Every dispensed ball
// starts again at DefaultZone; before the first dispense every zone is off.
class ColliderController : public SceneObject {
public:
    std::vector<tw::Ref<LevelZone>> Zones;  // indexed by zone number
    int DefaultZone = 0;
    tw::Ref<CoinOperator> Operator;  // the level hub's, taken at Prepare

    int CurrentZoneNumber() const { return _currentZoneNumber; }
    void SetCurrentZoneNumber(int zone);
    LevelZone* CurrentZone() const;

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    // An index outside Zones is logged and changes nothing.
    void ChangeZone(int zoneNumber);
    void Reset();

    static void Reflect(tw::TypeBuilder<ColliderController>& type);

private:
    int _currentZoneNumber = 0;
    tw::Ref<LevelZone> _currentZone;
};
