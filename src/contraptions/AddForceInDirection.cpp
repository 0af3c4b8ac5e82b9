/*
 * Applies a force to the ball on each physics step while the trigger volume is occupied. Prepare
 * fixes the direction, and CommenceFixedUpdate chooses the signed size from the two mode flags and
 * the source's output.
 */
#include "contraptions/AddForceInDirection.h"

#include "input/InputChecker.h"
#include "input/InputSource.h"
#include "level/BallCore.h"
#include "level/TriggerZone.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"

void AddForceInDirection::Prepare() {
    TriggerReactor::Prepare();
    _forceDirection = GetNode()->Forward();
    // ReverseOnHold is read only in the Auto branch below, so without Auto it changes nothing; the
    // pad still runs after this message.
    if (ReverseOnHold && !Auto)
        tw::Log::Error("<color=red>" + GetNode()->Name + "MUST be set to Auto if it's reversable on hold");
}

void AddForceInDirection::CommenceFixedUpdate() {
    const TriggerZone* zone = _trigger.Get();
    ::BallCore* ball = BallCore.Get();
    if (!zone || !zone->IsOccupied || !ball) return;
    const float output = InputSource::OutputOf(Source);
    float f = Force;
    if (Auto) {
        // With Force 10, an output of 0.25 gives 10 * (1 - 0.5) = 5, and 0.75 gives -5.
        if (ReverseOnHold) f = Force * (1.0f - 2.0f * output);
    } else {
        // Driven by the finger itself: a source still emptying after the release pushes nothing.
        const InputChecker* finger = Finger.Get();
        if (!finger || !finger->Held) return;
        f = Force * output;
    }
    // A continuous force acts over one step only, so it has to be applied again on each.
    ball->ForceInDir(f * _forceDirection, tw::ForceMode::Force);
}

void AddForceInDirection::Reflect(tw::TypeBuilder<AddForceInDirection>& type) {
    type.Base<TriggerReactor>()
        .Field("Source", &AddForceInDirection::Source)
        .Field("Auto", &AddForceInDirection::Auto)
        .Field("ReverseOnHold", &AddForceInDirection::ReverseOnHold)
        .Field("Force", &AddForceInDirection::Force);
}

TW_REGISTER_COMPONENT(AddForceInDirection)
