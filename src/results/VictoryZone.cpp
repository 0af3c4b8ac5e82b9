/*
 * Handles the ball reaching the goal in two steps. Entered pauses the clock, keeps its time in
 * _timeOnEntry, takes the ball out of play and starts the sounds, haptics and dance. AcceptVictory
 * raises Victory and runs Aftermath, which reports the kept time and unfocuses the scroller. Hub
 * services are fetched in Prepare and Activate through GameHub, which gives null in solo play.
 */
#include "results/VictoryZone.h"

#include "audio/HapticPrompter.h"
#include "audio/MusicTrack.h"
#include "audio/SoundPrompter.h"
#include "audio/TrackPlaylist.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "navigation/Scroller.h"
#include "platform/os/Log.h"
#include "results/LevelStopwatch.h"
#include "results/VictoryDanceAnimator.h"
#include "results/VictoryReporter.h"

::GameCore* VictoryZone::GameHub() const {
    const ::SceneCore* level = SceneCore.Get();
    return level && !level->PlayingSolo ? level->GameCore.Get() : nullptr;
}

bool VictoryZone::Solo() const {
    // Also true when there is no scene core or it has no hub, not just when the level is played
    // solo.
    return !GameHub();
}

int VictoryZone::LevelNumber() const {
    const ::SceneCore* level = SceneCore.Get();
    return level ? level->ThisLevelNumber : 0;
}

void VictoryZone::Prepare() {
    TriggerReactor::Prepare();
    if (const ::GameCore* hub = GameHub()) {
        _sounds = hub->SoundPrompter;
        _haptics = hub->HapticPrompter;
    }
}

void VictoryZone::Activate() {
    TriggerReactor::Activate();
    if (const ::GameCore* hub = GameHub()) {
        _reporter = hub->VictoryReporter;
        _scroller = hub->Scroller;
        _stateController = hub->StateController;
    }
}

void VictoryZone::Entered() {
    GoalReached.Raise();
    if (LevelStopwatch* clock = Stopwatch.Get()) {
        // Taken on entry, so the time the dance lasts does not count towards the lap.
        _timeOnEntry = clock->TimeInMilliseconds;
        clock->Paused = true;
        clock->PauseCounting.Raise();
    }
    if (::BallCore* ball = BallCore.Get())
        ball->Remove(false);  // out of play without dying: the slot light stays off
    if (SoundPrompter* sounds = _sounds.Get()) {
        sounds->PlaySound("event:/SFX/UI/LevelComplete/LevelCompletedBallIn");
        const ::GameCore* hub = GameHub();
        const TrackPlaylist* playlist = hub ? hub->Playlist.Get() : nullptr;
        // The hub, playlist or track may be missing, and a track may have no stinger; then only
        // the common sound is played.
        const MusicTrack* track = playlist ? playlist->Track(LevelNumber()) : nullptr;
        if (track && !track->Stinger.empty()) sounds->PlaySound(track->Stinger);
    }
    if (HapticPrompter* haptics = _haptics.Get()) haptics->PlayHeavyImpact();
    if (::VictoryDanceAnimator* dancer = VictoryDanceAnimator.Get()) dancer->DoDance();
}

void VictoryZone::AcceptVictory() {
    Victory.Raise();
    // Virtual: the tutorial's zone replaces this step, while Victory is raised first for both
    // kinds of goal.
    Aftermath();
}

void VictoryZone::Aftermath() {
    if (Solo()) return;
    if (VictoryReporter* reporter = _reporter.Get(); !reporter) {
        tw::Log::Error("<color=red>No reporter?</color>");
    } else if (LevelStopwatch* clock = Stopwatch.Get()) {
        reporter->LevelCompleted(LevelNumber(), _timeOnEntry);
        clock->StopTheClock();
    } else {
        // Without a stopwatch there is no lap to report, so the run counts as the tutorial.
        reporter->TutorialCompleted();
    }
    ::Scroller* scroller = _scroller.Get();
    // The state controller only gates the call; nothing is called on it here.
    if (_stateController && scroller) scroller->Unfocus();
}

void VictoryZone::Reflect(tw::TypeBuilder<VictoryZone>& type) {
    type.Base<TriggerReactor>()
        .Field("Stopwatch", &VictoryZone::Stopwatch)
        .Field("VictoryDanceAnimator", &VictoryZone::VictoryDanceAnimator)
        .Method("CanConfirmDidDance", &VictoryZone::CanConfirmDidDance);
}

TW_REGISTER_COMPONENT(VictoryZone)
