/*
 * Updates the flag for a given level in two independent parts: the foreground's alpha from the
 * beaten record, then the flag's colour from the level's base material. Either part works when the
 * objects of the other are missing.
 */
#include "ui/FlagDisplay.h"

#include "core/GameCore.h"
#include "persistence/GameStats.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Image.h"
#include "theming/MaterialGrabber.h"

void FlagDisplay::Init() {
    ScoreDisplay::Init();
    if (!MaterialGrabber)
        if (const ::GameCore* hub = GameCore.Get()) MaterialGrabber = hub->MaterialGrabber;
}

void FlagDisplay::SwitchScoreDisplay(int level) {
    const ::GameCore* hub = GameCore.Get();
    const ::GameStats* stats = hub ? hub->GameStats.Get() : nullptr;
    const GameStatsData* record = stats ? stats->GameStatsData.get() : nullptr;
    // A missing hub, stats or record counts as not beaten, as does a level out of range. The sign
    // is tested before the cast, since -1 would become a huge index.
    const bool beaten = record && level >= 0 && static_cast<size_t>(level) < record->LevelsBeaten.size() &&
                        record->LevelsBeaten[static_cast<size_t>(level)];
    if (tw::CanvasRenderer* fg = ForegroundCanvas.Get()) fg->SetAlpha(beaten ? 1.0f : 0.0f);
    const ::MaterialGrabber* grabber = MaterialGrabber.Get();
    tw::Image* flag = FGFlag.Get();
    if (!grabber || !flag) return;
    if (auto material = grabber->BaseMaterial(level)) {
        const glm::vec4 colour = material->GetColor(FlagColourProperty);
        // Takes red, green and blue from the material but keeps the image's own alpha.
        flag->Color = {colour.r, colour.g, colour.b, flag->Color.a};
    }
}

void FlagDisplay::Reflect(tw::TypeBuilder<FlagDisplay>& type) {
    type.Base<ScoreDisplay>()
        .Field("MaterialGrabber", &FlagDisplay::MaterialGrabber)
        .Field("ForegroundCanvas", &FlagDisplay::ForegroundCanvas)
        .Field("FGFlag", &FlagDisplay::FGFlag);
}

TW_REGISTER_COMPONENT(FlagDisplay)
