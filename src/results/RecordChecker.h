#pragma once
#include <vector>

#include "platform/event/Event.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class GameCore;
class StarThresholdManager;
class VictoryReporter;
class VictoryReport;
class FocusOnLevel;

// Notes each reported victory and announces its star score once the camera has finished its next focus
// move, that is, once the camera has left the finished level; a move with no award due announces
// nothing. Nothing in the game listens yet.
class RecordChecker : public tw::Component {
public:
    tw::Ref<::GameCore> GameCore;
    tw::Ref<::StarThresholdManager> StarThresholdManager;
    std::vector<int> CurrentStars;  // per level, from the best laps when the core scene starts

    tw::Event<int, int> NewStarScore;  // level, stars

    void TakeNoteOfVictory(const VictoryReport& report);
    void Announce();
    // Its own rating: the star rule, with a complaint for an empty threshold entry.
    int Rate(int level, int time) const;

    static void Reflect(tw::TypeBuilder<RecordChecker>& type);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _awardDue = false;
    int _latestLevel = 0;
    int _latestStars = 0;
    tw::Ref<VictoryReporter> _reporter;
    tw::Ref<FocusOnLevel> _focuser;
};
