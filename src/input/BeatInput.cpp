/*
 * Ties a signal's beat counting to its activation by subscribing to and unsubscribing from the
 * beat counter. The base class runs first, so a missing counter logs an error but leaves the base
 * step done.
 */
#include "input/BeatInput.h"

#include "input/BeatCounter.h"
#include "platform/os/Log.h"

void BeatInput::Activate() {
    InputSource::Activate();
    if (!BeatCounter) {
        tw::Log::Error("<color=red>No beatCounter set</color>");
        return;
    }
    // CountBeat is virtual, so the subclass's override runs.
    BeatCounter->DoBeat.Subscribe(this, &BeatInput::CountBeat);
}

void BeatInput::Deactivate() {
    InputSource::Deactivate();
    if (!BeatCounter) {
        tw::Log::Error("<color=red>No beatCounter set</color>");
        return;
    }
    BeatCounter->DoBeat.Unsubscribe(this, &BeatInput::CountBeat);
}

void BeatInput::Reflect(tw::TypeBuilder<BeatInput>& type) {
    type.Base<InputSource>().Field("BeatCounter", &BeatInput::BeatCounter);
}

TW_REGISTER_COMPONENT(BeatInput)
