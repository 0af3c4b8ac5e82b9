#pragma once
#include <span>

#include "platform/reflect/FieldCodec.h"
#include "ui/UIButton.h"

// A level author's control: cycles the active level's spawn point or respawns the ball there.
class ManualSpawn : public UIButton {
public:
    enum class Category : int { CycleLeft = 0, Spawn = 1, CycleRight = 2 };
    Category Type = Category::Spawn;

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<ManualSpawn>& type);
    friend std::span<const tw::EnumName<Category>> EnumNamesOf(Category);
};
