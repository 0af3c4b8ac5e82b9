#pragma once
#include "core/CoreObject.h"
#include "platform/time/Routine.h"
#include "results/VictoryReport.h"

class ThreeStarDisplay;
class VictoryReporter;

// Asks the store for a review at most once per run, only once a level beyond the third has been won,
// only when the results display has finished (so the dialog never covers the stars), and at most three
// times over the installation's life (the count is the preference "K_RtPr", used up when asked).
class ReviewPrompt : public CoreObject {
public:
    static constexpr int MaxPrompts = 3;
    static constexpr int FirstLevelWorthAsking = 3;  // level numbers from 0: the fourth level

    tw::Ref<::VictoryReporter> _reporter;      // authored; else the hub's
    tw::Ref<::ThreeStarDisplay> _starDisplay;  // authored: the results display

    void Init() override;
    void Finish() override;

    void HandleWin(const VictoryReport& report);
    void RequestReviewFromPlayer();

    bool ReadyToPrompt() const { return _readyToPrompt; }
    bool AlreadyRequestedReview() const { return _alreadyRequestedReview; }

    static void Reflect(tw::TypeBuilder<ReviewPrompt>& type);

private:
    tw::Routine requireRate();

    bool _readyToPrompt = false;
    bool _alreadyRequestedReview = false;
    tw::Ref<::VictoryReporter> _listenedReporter;
    tw::Ref<::ThreeStarDisplay> _listenedDisplay;
};
