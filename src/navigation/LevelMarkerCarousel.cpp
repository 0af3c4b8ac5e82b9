/*
 * Adds dot colouring to the gauge's notch scaling, which it inherits unchanged. ApplyColors is
 * registered by name and is not called from Init or Begin, so the colouring needs a separate call.
 */
#include "navigation/LevelMarkerCarousel.h"

#include "core/GameCore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "theming/MaterialGrabber.h"

void LevelMarkerCarousel::Init() {
    LevelGauge::Init();
    if (!GameCore) return;
    _gameStats = GameCore->GameStats;
    // The hub's grabber replaces the authored one only when the hub has one.
    if (GameCore->MaterialGrabber) MaterialGrabber = GameCore->MaterialGrabber;
}

void LevelMarkerCarousel::Begin() {
    LevelGauge::Begin();
    // Gives a subclass's markers a first refresh without waiting for a state change; the inherited
    // version does nothing.
    UpdateMarkers();
}

void LevelMarkerCarousel::ApplyColors() {
    const ::MaterialGrabber* grabber = MaterialGrabber.Get();
    if (!grabber) return;
    for (size_t i = 0; i < Dots.size(); ++i) {
        tw::Image* dot = Dots[i].Get();
        if (!dot) continue;
        // A linked dot with no colour at its index keeps the colour it had.
        if (!ColorLink)
            dot->Color = DotColor.ToVec4();
        else if (i < grabber->Colours.size())
            dot->Color = grabber->Colours[i].ToVec4();
    }
}

void LevelMarkerCarousel::Reflect(tw::TypeBuilder<LevelMarkerCarousel>& type) {
    type.Base<LevelGauge>()
        .Field("Notches", &LevelMarkerCarousel::Notches)
        .PerLevel()
        .Field("Dots", &LevelMarkerCarousel::Dots)
        .PerLevel()
        .Field("DotColor", &LevelMarkerCarousel::DotColor)
        .Field("ColorLink", &LevelMarkerCarousel::ColorLink)
        .Field("MaterialGrabber", &LevelMarkerCarousel::MaterialGrabber)
        .Method("ApplyColors", &LevelMarkerCarousel::ApplyColors);
}

TW_REGISTER_COMPONENT(LevelMarkerCarousel)
