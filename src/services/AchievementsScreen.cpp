/*
 * Fills a fixed set of authored rows from the configured achievements each time the canvas is
 * shown. Init subscribes Show to the game services' request and Close to the button, and Finish
 * undoes both. The unlock state is read afresh at every Show, so nothing is cached between
 * openings.
 */
#include "services/AchievementsScreen.h"

#include <string>

#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void AchievementsScreen::Init() {
    UICanvas::Init();
    _services = tw::GameServices::Current();
    // The pointer is kept in _services so that Finish unsubscribes from the same object. With no
    // services at Init, nothing is subscribed here and Finish skips this step too.
    if (_services) _services->ShowAchievementsRequested.Subscribe(this, &AchievementsScreen::Show);
    if (tw::Button* close = CloseButton.Get()) close->OnClick.Subscribe(this, &AchievementsScreen::Close);
}

void AchievementsScreen::Finish() {
    if (_services) _services->ShowAchievementsRequested.Unsubscribe(this, &AchievementsScreen::Show);
    _services = nullptr;
    if (tw::Button* close = CloseButton.Get()) close->OnClick.Unsubscribe(this, &AchievementsScreen::Close);
    UICanvas::Finish();
}

void AchievementsScreen::Close() {
    Hide();
    if (BrassOwl::MenuUI::SetGridSettings* badges = Badges.Get()) badges->Hide();
}

void AchievementsScreen::Show() {
    UICanvas::Show();
    if (BrassOwl::MenuUI::SetGridSettings* badges = Badges.Get()) badges->Show();
    // With no services each listed achievement counts as locked, and without Settings the count is
    // 0 and every row is blanked.
    const tw::GameServices* services = tw::GameServices::Current();
    const size_t count = Settings ? Settings->Achievements.size() : 0;
    int unlocked = 0;
    // Runs to the longer of the two lists, so spare rows are cleared as well. With 14 achievements
    // and 16 rows, rows 14 and 15 get an empty name and a disabled mark.
    for (size_t i = 0; i < Names.size() || i < Marks.size(); ++i) {
        const bool listed = i < count;
        // The listed test comes first because it guards the index into Achievements.
        const bool done = listed && services && services->IsUnlocked(Settings->Achievements[i].Name);
        unlocked += done ? 1 : 0;
        if (tw::Text* name = i < Names.size() ? Names[i].Get() : nullptr)
            name->SetText(listed ? Settings->Achievements[i].Name : std::string());
        if (tw::Image* mark = i < Marks.size() ? Marks[i].Get() : nullptr) {
            mark->SetEnabled(listed);
            mark->Sprite = done ? UnlockedSprite : LockedSprite;
            mark->Color = (done ? UnlockedColour : LockedColour).ToVec4();
        }
    }
    if (tw::Text* summary = Summary.Get())
        summary->SetText(std::to_string(unlocked) + " / " + std::to_string(count));
}

void AchievementsScreen::Reflect(tw::TypeBuilder<AchievementsScreen>& type) {
    type.Base<UICanvas>()
        .Field("Settings", &AchievementsScreen::Settings)
        .Field("Names", &AchievementsScreen::Names)
        .Field("Marks", &AchievementsScreen::Marks)
        .Field("Summary", &AchievementsScreen::Summary)
        .Field("CloseButton", &AchievementsScreen::CloseButton)
        .Field("Badges", &AchievementsScreen::Badges)
        .Field("LockedSprite", &AchievementsScreen::LockedSprite)
        .Field("UnlockedSprite", &AchievementsScreen::UnlockedSprite)
        .Field("LockedColour", &AchievementsScreen::LockedColour)
        .Field("UnlockedColour", &AchievementsScreen::UnlockedColour);
}

TW_REGISTER_COMPONENT(AchievementsScreen)
