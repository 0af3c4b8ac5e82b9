/*
 * Turns a press of Enter into one coin for a level played solo, looking up the level's hub on the
 * first press that needs it and keeping it for later ones.
 */
#include "replay/SoloDispenseKey.h"

#include "level/SceneCore.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "results/CoinOperator.h"

void SoloDispenseKey::Update() {
    if (!tw::Input::GetKeyDown(tw::Key::Return)) return;
    if (!SceneCore) {
        std::vector<::SceneCore*> hubs;
        GetScene()->GetComponentsInChildren(hubs, true);
        if (hubs.empty()) return;
        SceneCore = hubs.front();
    }
    ::SceneCore* level = SceneCore.Get();
    if (!level->PlayingSolo || !level->IsActive) return;
    // Dispense does not test IsBusy itself, so a press during a running release is dropped here.
    if (CoinOperator* coins = level->CoinOperator.Get(); coins && !coins->IsBusy) coins->Dispense();
}

void SoloDispenseKey::Reflect(tw::TypeBuilder<SoloDispenseKey>& type) {
    type.Field("SceneCore", &SoloDispenseKey::SceneCore);
}

TW_REGISTER_COMPONENT(SoloDispenseKey)
