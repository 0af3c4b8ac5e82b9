/*
 * Gives code one static function per string-table key, so a mistyped key fails to compile instead
 * of failing at run time. A macro generates the functions, each passing its own name to Get, and
 * is undefined again before the class ends so that it does not leak into including files.
 */
#pragma once
#include <string>
#include <string_view>

namespace BrassOwl::Localisation {

// The string-table keys as code names them, each read in the current language.
class LocalisedKeys {
public:
    static std::string Get(std::string_view key);

// The # operator makes a string of the argument: TW_LOCALISED_KEY(UI_Reset) defines UI_Reset(),
// which returns Get("UI_Reset"). Function name and key are thus one text, and renaming an entry
// changes the key it looks up.
#define TW_LOCALISED_KEY(name)  \
    static std::string name() { \
        return Get(#name);      \
    }
    // Nothing here checks these names against the table; an entry compiles whether or not the
    // table has its key.
    TW_LOCALISED_KEY(UI_InsertCoin)
    TW_LOCALISED_KEY(UI_Tutorial)
    TW_LOCALISED_KEY(UI_Reset)
    TW_LOCALISED_KEY(UI_Privacy)
    TW_LOCALISED_KEY(UI_Language)
    TW_LOCALISED_KEY(UI_Processing)
    TW_LOCALISED_KEY(UI_Loading)
    TW_LOCALISED_KEY(Credits_Header)
    TW_LOCALISED_KEY(Credits_SpecialThanks)
    TW_LOCALISED_KEY(Credits_Design)
    TW_LOCALISED_KEY(Credits_DesignAndCode)
    TW_LOCALISED_KEY(Credits_AdditionalDesign)
    TW_LOCALISED_KEY(Credits_SoundAndMusic)
    TW_LOCALISED_KEY(Credits_AdditionalCode)
    TW_LOCALISED_KEY(Credits_SoundMusicLink)
    TW_LOCALISED_KEY(Credits_Translations)
    TW_LOCALISED_KEY(Credit_Code)
    TW_LOCALISED_KEY(Privacy_Header)
    TW_LOCALISED_KEY(Privacy_MainText)
    TW_LOCALISED_KEY(Privacy_ButtonInfoText)
    TW_LOCALISED_KEY(Privacy_AdvertisingHeader)
    TW_LOCALISED_KEY(Privacy_AdvertisingMainText)
    TW_LOCALISED_KEY(Privacy_ConfirmButton)
    TW_LOCALISED_KEY(Privacy_Accept)
    TW_LOCALISED_KEY(Privacy_Terms)
    TW_LOCALISED_KEY(Privacy_Continue)
    TW_LOCALISED_KEY(Privacy_General)
    TW_LOCALISED_KEY(Privacy_HelpUs)
    TW_LOCALISED_KEY(Privacy_Agree)
    TW_LOCALISED_KEY(Tracking_Analytics)
    TW_LOCALISED_KEY(Tutorial_Tap)
    TW_LOCALISED_KEY(Tutorial_Hold)
    TW_LOCALISED_KEY(Tutorial_Release)
    TW_LOCALISED_KEY(Tutorial_Dispense)
    TW_LOCALISED_KEY(Achievement_Stars)
    TW_LOCALISED_KEY(Achievement_BeatLevel)
    TW_LOCALISED_KEY(Achievement_Procrastinate)
    TW_LOCALISED_KEY(Achievement_TotalStars)
    TW_LOCALISED_KEY(Achievement_BeatAllLevels)
    TW_LOCALISED_KEY(Achievement_Milestone)
    TW_LOCALISED_KEY(Error_Countdown)
    TW_LOCALISED_KEY(Speedmode_Header)
    TW_LOCALISED_KEY(Speedmode_Message)
#undef TW_LOCALISED_KEY
};

}  // namespace BrassOwl::Localisation
