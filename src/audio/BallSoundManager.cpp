/*
 * Opens the two switches and the custom hit list to reflection; the event paths are not registered
 * as fields.
 */
#include "audio/BallSoundManager.h"

#include "platform/reflect/FieldCodec.h"

void BallSoundManager::Reflect(tw::TypeBuilder<BallSoundManager>& type) {
    type.Field("HitSoundOn", &BallSoundManager::HitSoundOn)
        .Field("BallHitCustom", &BallSoundManager::BallHitCustom)
        .Field("RollSoundOn", &BallSoundManager::RollSoundOn);
}

TW_REGISTER_COMPONENT(BallSoundManager)
