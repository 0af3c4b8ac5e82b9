/*
 * Applies one authored command, selected by Type, to the spawn controls of the active level. The
 * name table lets reflection handle that enum by name.
 */
#include "ui/ManualSpawn.h"

#include <array>
#include <vector>

#include "core/GameCore.h"
#include "level/SceneCore.h"
#include "level/SpawnControls.h"
#include "platform/scene/Scene.h"

namespace {
constexpr std::array<tw::EnumName<ManualSpawn::Category>, 3> kCategories{{
    {ManualSpawn::Category::CycleLeft, "CycleLeft"},
    {ManualSpawn::Category::Spawn, "Spawn"},
    {ManualSpawn::Category::CycleRight, "CycleRight"},
}};
}  // namespace

// The argument's value is unused; its type alone selects this overload.
std::span<const tw::EnumName<ManualSpawn::Category>> EnumNamesOf(ManualSpawn::Category) {
    return kCategories;
}

void ManualSpawn::DoThing() {
    SceneCore* level = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    // Without an active level or its scene a press does nothing.
    if (!level || !level->GetScene()) return;
    std::vector<SpawnControls*> controls;
    level->GetScene()->GetComponentsInChildren(controls, true);
    // Every SpawnControls found in the scene receives the command, not just the first.
    for (SpawnControls* spawn : controls) {
        switch (Type) {
            case Category::CycleLeft:
                spawn->CycleLeft();
                break;
            case Category::Spawn:
                spawn->RespawnBall();
                break;
            case Category::CycleRight:
                spawn->CycleRight();
                break;
        }
    }
}

void ManualSpawn::Reflect(tw::TypeBuilder<ManualSpawn>& type) {
    type.Base<UIButton>().Field("Type", &ManualSpawn::Type);
}

TW_REGISTER_COMPONENT(ManualSpawn)
