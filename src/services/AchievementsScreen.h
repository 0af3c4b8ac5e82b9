#pragma once
#include <vector>

#include "platform/anim/Color.h"
#include "platform/reflect/AssetRef.h"
#include "platform/ui/Sprite.h"
#include "results/AchievementSettings.h"
#include "ui/SetGridSettings.h"
#include "ui/UICanvas.h"

namespace tw {
class Button;
class GameServices;
class Image;
class Text;
}  // namespace tw

// The local game services' achievements screen: the configured achievements in order, each marked
// unlocked or locked as the services record them, with a count, and the game's own badges canvas of the
// levels beaten beside them (opening it clears the badges' notification dot). It opens when the game asks
// the services to show their screen, and a tap anywhere on it closes it.
class AchievementsScreen : public BrassOwl::MenuUI::UICanvas {
public:
    tw::AssetRef<AchievementSettings> Settings;  // authored: the configured achievements
    std::vector<tw::Ref<tw::Text>> Names;        // one row per achievement, in order
    std::vector<tw::Ref<tw::Image>> Marks;
    tw::Ref<tw::Text> Summary;                          // "3 / 14"
    tw::Ref<tw::Button> CloseButton;                    // authored: covers the screen
    tw::Ref<BrassOwl::MenuUI::SetGridSettings> Badges;  // optional: shown and hidden with the screen
    tw::Sprite LockedSprite, UnlockedSprite;
    tw::Color LockedColour = tw::Color::White;
    tw::Color UnlockedColour = tw::Color::White;

    void Init() override;
    void Finish() override;
    void Show() override;
    void Close();

    static void Reflect(tw::TypeBuilder<AchievementsScreen>& type);

private:
    tw::GameServices* _services = nullptr;
};
