/*
 * Listens for the scroller's nearest level and copies that level's colour from the grabber to the
 * image. The image keeps its own colour until the first change is reported.
 */
#include "theming/AssignLevelColorToImage.h"

#include "navigation/Scroller.h"
#include "platform/ui/Image.h"
#include "theming/MaterialGrabber.h"

void AssignLevelColorToImage::PreInit() {
    if (!Scroller) return;
    Scroller->NearestLevelHasChanged.Subscribe(this, &AssignLevelColorToImage::ChangeColor);
    // Remembered so that Finish unsubscribes from this scroller even if the Scroller field has
    // been changed since.
    _subscribed = Scroller;
}

void AssignLevelColorToImage::Finish() {
    if (_subscribed)
        _subscribed->NearestLevelHasChanged.Unsubscribe(this, &AssignLevelColorToImage::ChangeColor);
    _subscribed = {};
}

void AssignLevelColorToImage::ChangeColor(int level) {
    // A level without a colour leaves the image as it was. With 5 colours, levels 0 to 4 paint,
    // while -1 and 5 do nothing.
    if (!_img || !Grabber || level < 0 || static_cast<size_t>(level) >= Grabber->Colours.size()) return;
    _img->Color = Grabber->Colours[static_cast<size_t>(level)].ToVec4();
}

void AssignLevelColorToImage::Reflect(tw::TypeBuilder<AssignLevelColorToImage>& type) {
    type.Base<CoreObject>()
        .Field("Scroller", &AssignLevelColorToImage::Scroller)
        .Field("Grabber", &AssignLevelColorToImage::Grabber)
        .Field("_img", &AssignLevelColorToImage::_img)
        .Method("ChangeColor", &AssignLevelColorToImage::ChangeColor);
}

TW_REGISTER_COMPONENT(AssignLevelColorToImage)
