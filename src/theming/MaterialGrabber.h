#pragma once
#include <memory>
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/anim/Color.h"
#include "platform/render/Material.h"

// The colour of every level, taken from each level's base material (its "_BLUE_RGB_0_0_1"), for the
// menus that take on the colour of a level.
class MaterialGrabber : public LiveCoreObject {
public:
    std::vector<tw::MaterialDef> BaseColors;  // authored: one base material per level
    std::vector<tw::Color> Colours;           // one per level; authored when Manual
    bool Manual = false;                      // authored: keep Colours as written

    void Init() override;
    // The shared material of level `level`, null outside the list; changes to it show on the level.
    std::shared_ptr<tw::Material> BaseMaterial(int level) const;

    static void Reflect(tw::TypeBuilder<MaterialGrabber>& type);
};
