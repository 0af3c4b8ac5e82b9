#include "theming/MaterialGrabber.h"

void MaterialGrabber::Init() {
    if (Manual) return;
    Colours.clear();
    Colours.reserve(BaseColors.size());
    for (const tw::MaterialDef& material : BaseColors)
        Colours.push_back(
            tw::Color::FromVec4(tw::MaterialLibrary::Get(material)->GetColor(tw::Material::LevelColorId)));
}

std::shared_ptr<tw::Material> MaterialGrabber::BaseMaterial(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= BaseColors.size()) return nullptr;
    return tw::MaterialLibrary::Get(BaseColors[static_cast<size_t>(level)]);
}

void MaterialGrabber::Reflect(tw::TypeBuilder<MaterialGrabber>& type) {
    type.Base<LiveCoreObject>()
        .Field("BaseColors", &MaterialGrabber::BaseColors)
        .PerLevel()
        .Field("Colours", &MaterialGrabber::Colours)
        .Field("Manual", &MaterialGrabber::Manual);
}

TW_REGISTER_COMPONENT(MaterialGrabber)
