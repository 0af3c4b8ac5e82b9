/*
 * The shared base of the score displays: it listens to the hub's state controller, scroller and
 * victory reporter, and passes what they report to hooks that derived displays override. State and
 * level changes lead to SwitchScoreDisplay, and a win leads to AcknowledgeNewScore. Init has to
 * run before Activate, because it fetches the scroller that Activate subscribes to. The helpers at
 * the end give derived classes frame time, sounds and thresholds, with a fallback when the hub or
 * world is absent.
 */
#include "ui/ScoreDisplay.h"

#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/CameraFocusEase.h"
#include "navigation/Scroller.h"
#include "platform/scene/World.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReporter.h"

void ScoreDisplay::Init() {
    if (const ::GameCore* hub = GameCore.Get()) _scroller = hub->Scroller;
}

void ScoreDisplay::Activate() {
    Unsubscribe();  // a second activation must not double every call
    const ::GameCore* hub = GameCore.Get();
    if (!hub) return;
    // The sources are remembered so that Unsubscribe reaches the same objects that were subscribed
    // to, without going through the hub again.
    _states = hub->StateController;
    _reporter = hub->VictoryReporter;
    // Kept apart from _scroller, which ForceUpdate still needs after Unsubscribe has cleared this
    // one.
    _listenedScroller = _scroller;
    if (::StateController* states = _states.Get())
        states->StateChanged.Subscribe(this, &ScoreDisplay::ForceUpdate);
    if (::Scroller* scroller = _listenedScroller.Get())
        scroller->NearestLevelHasChanged.Subscribe(this, &ScoreDisplay::SwitchedLevel);
    // AcknowledgeNewScore is virtual, so the subscription made here reaches a derived class's
    // override.
    if (::VictoryReporter* reporter = _reporter.Get())
        reporter->ReportVictory.Subscribe(this, &ScoreDisplay::AcknowledgeNewScore);
}

void ScoreDisplay::Deactivate() {
    Unsubscribe();
}

void ScoreDisplay::Finish() {
    Unsubscribe();
}

// Called before subscribing, on deactivation and at the end, so it has to cope with sources that
// were never set or have gone.
void ScoreDisplay::Unsubscribe() {
    if (::StateController* states = _states.Get())
        states->StateChanged.Unsubscribe(this, &ScoreDisplay::ForceUpdate);
    if (::Scroller* scroller = _listenedScroller.Get())
        scroller->NearestLevelHasChanged.Unsubscribe(this, &ScoreDisplay::SwitchedLevel);
    if (::VictoryReporter* reporter = _reporter.Get())
        reporter->ReportVictory.Unsubscribe(this, &ScoreDisplay::AcknowledgeNewScore);
    _states = nullptr;
    _listenedScroller = nullptr;
}

// A state change brings no level with it, so the scroller's target groove is used as the level.
void ScoreDisplay::ForceUpdate() {
    if (const ::Scroller* scroller = _scroller.Get()) SwitchScoreDisplay(scroller->TargetGroove());
}

void ScoreDisplay::SwitchScoreDisplay(int) {}

// By default a win just shows the reported level; the clock displays override this to play their
// wind.
void ScoreDisplay::AcknowledgeNewScore(const VictoryReport& report) {
    SwitchScoreDisplay(report.Level);
}

void ScoreDisplay::SwitchedLevel(int level) {
    // The interrupt comes first, so that a derived display can stop what it is playing before the
    // new level is shown.
    Interrupt();
    SwitchScoreDisplay(level);
}

void ScoreDisplay::Interrupt() {}

float ScoreDisplay::FocusT() const {
    const ::CameraFocusEase* focus = CameraFocus.Get();
    // Without a camera focus the value is 1.
    return focus ? focus->T : 1.0f;
}

float ScoreDisplay::FrameTime() const {
    const tw::World* world = GetWorld();
    // Without a world no time passes, so timers built on this stand still.
    return world ? world->Time().DeltaTime() : 0.0f;
}

::SoundPrompter* ScoreDisplay::HubSounds() const {
    const ::GameCore* hub = GameCore.Get();
    return hub ? hub->SoundPrompter.Get() : nullptr;
}

// Null when the hub, its threshold manager or the level's entry is missing, so callers must test
// the result; the clocks then use 2 turns.
const StarThreshold* ScoreDisplay::HubThresholds(int level) const {
    const ::GameCore* hub = GameCore.Get();
    const ::StarThresholdManager* man = hub ? hub->StarThresholdManager.Get() : nullptr;
    return man ? man->Thresholds(level) : nullptr;
}

void ScoreDisplay::Reflect(tw::TypeBuilder<ScoreDisplay>& type) {
    type.Base<LiveCoreObject>()
        .Field("CameraFocus", &ScoreDisplay::CameraFocus)
        .Method("ForceUpdate", &ScoreDisplay::ForceUpdate);
}

TW_REGISTER_COMPONENT(ScoreDisplay)
