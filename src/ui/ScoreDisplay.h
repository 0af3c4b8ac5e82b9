#pragma once
#include "core/LiveCoreObject.h"
#include "results/VictoryReport.h"

class CameraFocusEase;
class Scroller;
class StateController;
class VictoryReporter;
class SoundPrompter;
struct StarThreshold;

// Base of every display that follows the level under the carousel needle: it switches to the level the
// needle reaches (interrupting whatever it was showing), refreshes on every UI state change, and hears
// each victory report.
class ScoreDisplay : public LiveCoreObject {
public:
    tw::Ref<::CameraFocusEase> CameraFocus;  // authored; without it the row is taken as fully shown

    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void Finish() override;

    void ForceUpdate();
    virtual void SwitchScoreDisplay(int level);
    virtual void AcknowledgeNewScore(const VictoryReport& report);
    virtual void SwitchedLevel(int level);
    virtual void Interrupt();

    static void Reflect(tw::TypeBuilder<ScoreDisplay>& type);

protected:
    // The camera's focus progress: 1 on the row of levels, 0 on a focused level.
    float FocusT() const;
    // This frame's time, in seconds.
    float FrameTime() const;
    // The hub's sound prompter, the thresholds of a level (null for an empty entry); null without a hub.
    ::SoundPrompter* HubSounds() const;
    const StarThreshold* HubThresholds(int level) const;

    tw::Ref<::Scroller> _scroller;
    tw::Ref<::VictoryReporter> _reporter;

private:
    void Unsubscribe();
    tw::Ref<::StateController> _states;
    tw::Ref<::Scroller> _listenedScroller;
};
