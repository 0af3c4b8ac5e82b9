/*
 * Plays the coin's insert animation with its sounds and haptics, holding one completion callback
 * meanwhile. InsertCoin stores the callback and sets the trigger; DropSound and InsertAnimOver are
 * registered by name so that the clip's events can call them, and the latter runs the callback.
 */
#include "results/CoinController.h"

#include "audio/HapticPrompter.h"
#include "audio/SoundPrompter.h"
#include "level/SceneCore.h"
#include "platform/anim/Animator.h"

void CoinController::Prepare() {
    _insertId = tw::Animator::StringToHash("insert");
}

namespace {
SoundPrompter* Sounds(const SceneCore* level) {
    return level ? level->SoundPrompter.Get() : nullptr;
}
}  // namespace

void CoinController::InsertCoin(std::function<void()> onComplete) {
    // A call made before the clip has ended replaces the waiting callback, which then does not
    // run.
    _onComplete = std::move(onComplete);
    if (SoundPrompter* sounds = Sounds(SceneCore.Get())) sounds->PlaySound("event:/FoundrySounds/CoinAppear");
    if (_animator) _animator->SetTrigger(_insertId);
}

void CoinController::DropSound() {
    const ::SceneCore* level = SceneCore.Get();
    if (SoundPrompter* sounds = Sounds(level)) sounds->PlaySound("event:/FoundrySounds/CoinsInsert");
    if (HapticPrompter* haptics = level ? level->HapticPrompter.Get() : nullptr) haptics->PlayHeavyImpact();
}

void CoinController::InsertAnimOver() {
    // Taken before it runs, so a replayed clip cannot release a second ball for one coin.
    auto done = std::move(_onComplete);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _onComplete = nullptr;
    if (done) done();
}

void CoinController::Reflect(tw::TypeBuilder<CoinController>& type) {
    type.Base<SceneObject>()
        .Field("_animator", &CoinController::_animator)
        .Method("DropSound", &CoinController::DropSound)
        .Method("InsertAnimOver", &CoinController::InsertAnimOver);
}

TW_REGISTER_COMPONENT(CoinController)
