/*
 * Summons and launches the ball when the dispense clip reaches its firing event, then tells the
 * caller. DispenseAnim stores the callback and sets the trigger, and CallLaunch does the rest,
 * called by the clip or directly when there is no animator.
 */
#include "results/Dispenser.h"

#include "contraptions/Launcher.h"
#include "level/BallCore.h"
#include "platform/anim/Animator.h"
#include "platform/os/Log.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void Dispenser::Prepare() {
    _animator = GetComponent<tw::Animator>();
    _triggerId_Dispense = tw::Animator::StringToHash("Dispense");
}

void Dispenser::DispenseAnim(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    if (_animator) {
        _animator->SetTrigger(_triggerId_Dispense);
        return;
    }
    // No clip to wait for: fire at once rather than leave the operator busy for ever.
    tw::Log::Error("<color=red>Dispenser: no Animator on its node</color>");
    CallLaunch();
}

void Dispenser::CallLaunch() {
    if (BallCore && Launcher) {
        glm::vec3 aim(0.0f);
        if (const tw::Node* target = Launcher->Target.Get()) aim = tw::QuatToEulerDegrees(target->Rotation());
        // Adds 90 degrees about z to the target's angles: a target at (0, 0, 30) turns the ball to
        // (0, 0, 120), and no target gives (0, 0, 90).
        BallCore->SetRotation(aim + glm::vec3(0.0f, 0.0f, 90.0f));
        BallCore->Summon();
        Launcher->Launch(1.0f);
    }
    // Reached even without a ball or launcher, so the coin operator does not stay busy. Emptying
    // the member first makes a repeated event find no callback.
    auto done = std::move(_onComplete);
    _onComplete = nullptr;
    if (done) done();
}

void Dispenser::Reflect(tw::TypeBuilder<Dispenser>& type) {
    type.Base<SceneObject>()
        .Field("Launcher", &Dispenser::Launcher)
        .Method("Uncooldown", &Dispenser::Uncooldown)
        .Method("CallLaunch", &Dispenser::CallLaunch);
}

TW_REGISTER_COMPONENT(Dispenser)
