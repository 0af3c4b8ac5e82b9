/*
 * Pushes two settings into the post-process layer at PreInit, whether anti-aliasing runs and which
 * of two quality levels it uses, and does nothing when no layer is assigned.
 */
#include "ui/ToggleAA.h"

#include "persistence/SaveLoadManager.h"
#include "platform/render/PostProcessLayer.h"

using BrassOwl::SaveLoad::SaveLoadManager;

void ToggleAA::PreInit() {
    tw::PostProcessLayer* layer = PP.Get();
    if (!layer) return;
    // The saved state is looked up only when the run gave no sample count.
    layer->AntiAliasing =
        CommandLineSamples ? *CommandLineSamples > 1 : SaveLoadManager::GetAntiAliasingState(true);
    layer->Quality = SaveLoadManager::GetHighQualityState(HighQualityAffordable)
                         ? tw::PostProcessLayer::QualityLevel::High
                         : tw::PostProcessLayer::QualityLevel::Low;
}

void ToggleAA::Reflect(tw::TypeBuilder<ToggleAA>& type) {
    type.Base<CoreObject>().Field("PP", &ToggleAA::PP);
}

TW_REGISTER_COMPONENT(ToggleAA)
