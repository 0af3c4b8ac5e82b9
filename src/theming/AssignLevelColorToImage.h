#pragma once
#include "core/CoreObject.h"

namespace tw {
class Image;
}
class Scroller;
class MaterialGrabber;

// Paints an image in the colour of the level nearest the carousel's needle.
class AssignLevelColorToImage : public CoreObject {
public:
    tw::Ref<::Scroller> Scroller;      // authored
    tw::Ref<MaterialGrabber> Grabber;  // authored
    tw::Ref<tw::Image> _img;           // authored

    void PreInit() override;
    void Finish() override;
    void ChangeColor(int level);

    static void Reflect(tw::TypeBuilder<AssignLevelColorToImage>& type);

private:
    tw::Ref<::Scroller> _subscribed;
};
