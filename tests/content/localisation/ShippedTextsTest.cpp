/*
 * Checks the localisation content that ships with the game: the string table has a text for each
 * key in each language, the font lookup names only installed families, and the labels of the
 * running game fit their boxes. The first two tests share a fixture that loads the table and the
 * lookup straight from the content folder, without a game. The layout test stands outside that
 * fixture, since it boots a whole game for each screen size and then switches the language while
 * the game is up. Screen size, content root and language are all set through static calls, so they
 * have to be set before the code that reads them runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/Language.h"
#include "localisation/LocalisableText.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedFontLookup.h"
#include "localisation/LocalisedStrings.h"
#include "platform/content/AssetKinds.h"
#include "platform/content/Resources.h"
#include "platform/os/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/GameRig.h"

namespace {

namespace fs = std::filesystem;
using namespace BrassOwl::Localisation;

const std::string kContent = std::string(TW_SOURCE_DIR) + "/content";

// The shipped table and fonts, read as the game reads them.
class ShippedTexts : public ::testing::Test {
protected:
    // The content root must be set before the two loads, which look up their paths in it. A
    // constructor cannot use ASSERT, because that returns a value-less failure from a function, so
    // a failed load only records an error here and each test asserts the pointer it needs before
    // using it.
    ShippedTexts() {
        std::string error;
        tw::Resources::Use(tw::ContentPaths::At(kContent, error));
        strings = tw::Resources::Load<LocalisedStrings>(LocalisationManager::LOCALISED_STRINGS_PATH, error);
        EXPECT_TRUE(strings) << error;
        fonts = tw::Resources::Load<LocalisedFontLookup>(LocalisationManager::FONT_LOOKUP_PATH, error);
        EXPECT_TRUE(fonts) << error;
    }
    // Clears the content root again, so that a later test in the same process does not find this
    // one still in place.
    ~ShippedTexts() override { tw::Resources::Use(std::nullopt); }
    // Not deleted by the fixture: both are plain pointers to what tw::Resources loaded, and null
    // if the load failed.
    const LocalisedStrings* strings = nullptr;
    const LocalisedFontLookup* fonts = nullptr;
};

// Every "Key" of a LocalisableText written in a scene or prefab file.
std::set<std::string> KeysUsedByContent() {
    std::set<std::string> keys;
    // A std::function rather than auto, because the lambda has to call itself by name. It goes
    // down into every object and array, so a label is found at any depth: {"type":
    // "LocalisableText", "Key": "UI_Reset"} adds UI_Reset, while a label without a string Key adds
    // nothing.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& v) {
        if (v.is_object()) {
            if (v.value("type", "") == "LocalisableText" && v.contains("Key") && v["Key"].is_string())
                keys.insert(v["Key"].get<std::string>());
            for (const auto& [k, child] : v.items())
                walk(child);
        } else if (v.is_array()) {
            for (const auto& child : v)
                walk(child);
        }
    };
    // A missing folder or a file that is not valid JSON throws and so fails the test that asked,
    // instead of quietly leaving keys out of the check.
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(kContent) / folder))
            if (entry.path().extension() == ".json") walk(nlohmann::json::parse(std::ifstream(entry.path())));
    return keys;
}

TEST_F(ShippedTexts, EveryKeyHasATextInEveryLanguage) {
    ASSERT_TRUE(strings);
    const std::vector<std::string> keys = strings->GetKeys();
    // The set drops repeats, so its size gives them away: the keys A, B, A make a set of 2 against
    // a list of 3.
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size()) << "a key is written twice";
    // The keys code and other content name, and those of the settings, credits, privacy and tutorial.
    std::set<std::string> wanted = KeysUsedByContent();
    for (const char* k : {"UI_InsertCoin",
                          "UI_Tutorial",
                          "UI_Reset",
                          "UI_Privacy",
                          "UI_Language",
                          "UI_Processing",
                          "UI_Loading",
                          "Credits_Header",
                          "Credits_SpecialThanks",
                          "Credits_Design",
                          "Credits_DesignAndCode",
                          "Credits_AdditionalDesign",
                          "Credits_SoundAndMusic",
                          "Credits_AdditionalCode",
                          "Credits_SoundMusicLink",
                          "Credits_Translations",
                          "Credit_Code",
                          "Privacy_Header",
                          "Privacy_MainText",
                          "Privacy_ButtonInfoText",
                          "Privacy_AdvertisingHeader",
                          "Privacy_AdvertisingMainText",
                          "Privacy_ConfirmButton",
                          "Privacy_Accept",
                          "Privacy_Terms",
                          "Privacy_Continue",
                          "Privacy_General",
                          "Privacy_HelpUs",
                          "Privacy_Agree",
                          "Tracking_Analytics",
                          "Tutorial_Tap",
                          "Tutorial_Hold",
                          "Tutorial_Release",
                          "Tutorial_Dispense",
                          "Achievement_Stars",
                          "Achievement_BeatLevel",
                          "Achievement_Procrastinate",
                          "Achievement_TotalStars",
                          "Achievement_BeatAllLevels",
                          "Achievement_Milestone",
                          "Error_Countdown",
                          "Speedmode_Header",
                          "Speedmode_Message"})
        wanted.insert(k);
    // The check goes one way only: a key in the table that nothing in this list asks for is
    // accepted.
    for (const std::string& k : wanted)
        EXPECT_TRUE(unique.count(k)) << k << " is not in the string table";
    std::set<std::string> languageNames;
    for (const std::string& key : keys)
        for (int l = 0; l < LanguageCount; ++l) {
            std::string text;
            // The cast relies on the languages being numbered from 0 to LanguageCount - 1 without
            // gaps.
            const auto language = static_cast<Language>(l);
            EXPECT_TRUE(strings->GetLocalised(key, language, text) && !text.empty())
                << key << " has no " << LanguageName(language) << " text";
            // Two languages sharing one text would leave this set smaller than LanguageCount, and
            // so would a table without the UI_Language key, which leaves it empty.
            if (key == "UI_Language") languageNames.insert(text);
        }
    // The selector names each language differently, in itself.
    EXPECT_EQ(languageNames.size(), static_cast<size_t>(LanguageCount));
}

TEST_F(ShippedTexts, EveryFontOfTheLookupIsAnInstalledFamily) {
    ASSERT_TRUE(fonts);
    bool english = false;
    for (const LanguageFontCollection& entry : fonts->_fontCollection) {
        english |= entry._language == Language::English;
        const FontCollection& c = entry._collection;
        for (const std::string* font : {&c._fontHeader1Bold, &c._fontHeader1Reg, &c._fontHeader2Bold,
                                        &c._fontHeader2Reg, &c._fontHeader3Reg}) {
            // Only the part before the colon is the family. With no colon, find returns npos and
            // substr keeps the whole string.
            const std::string family = font->substr(0, font->find(':'));
            // The matched name is compared with the one asked for, so a substitute family counts
            // as not installed even though it could draw the text.
            EXPECT_EQ(tw::FontLibrary::MatchedFamily(*font), family)
                << LanguageName(entry._language) << ": \"" << *font << "\" is not installed";
        }
    }
    EXPECT_TRUE(english) << "the English fonts are the fallback of every language";
}

// Every localised label of the game, as a new player's first launch shows it on a phone and on a tablet,
// laid out in every language: each text must fit its box (at the smallest size auto-size may use) and
// every character must have a glyph.
TEST(LocalisedLayout, EveryLabelFitsInEveryLanguageOnPhonesAndTablets) {
    struct ScreenCase {
        const char* name;
        int width, height;
        float dpi;
    };
    // The dpi gives each screen a physical size: 720 x 960 pixels have a diagonal of 1200, which
    // at 117.6 dpi is about 10.2 inches, while 450 x 800 at 167 dpi is about 5.5 inches.
    for (const ScreenCase& screen :
         {ScreenCase{"phone", 450, 800, 167.0f}, ScreenCase{"tall phone", 390, 844, 200.0f},
          ScreenCase{"tablet", 720, 960, 117.6f}}) {
        SCOPED_TRACE(screen.name);
        // Set before the rig is built, so that the game boots on this screen instead of being
        // resized afterwards.
        tw::Screen::Set(screen.width, screen.height, screen.dpi);
        tw::test::GameRig rig;
        ASSERT_TRUE(rig.Ok());
        rig.Frames(3);
        std::vector<LocalisableText*> labels;
        rig.World().FindObjectsOfType(labels, true);
        ASSERT_FALSE(labels.empty());
        // Panels not shown yet (the consent dialog) are shown, so their labels wake and localise.
        for (LocalisableText* label : labels)
            for (tw::Node* n = label->GetNode(); n; n = n->Parent())
                if (!n->ActiveSelf()) n->SetActive(true);
        std::vector<tw::Canvas*> canvases;
        rig.World().FindObjectsOfType(canvases, true);
        size_t checked = 0;
        for (int l = 0; l < LanguageCount; ++l) {
            const auto language = static_cast<Language>(l);
            // The order matters: the new language changes the texts, the root canvases then lay
            // out the boxes, and only after that is each text measured against its box. Measuring
            // earlier would judge a text by a stale layout.
            LocalisationManager::UpdateLanguage(language);
            for (tw::Canvas* c : canvases)
                if (c->IsRootCanvas()) c->Layout();
            for (LocalisableText* label : labels) {
                tw::Text* text = label->GetComponent<tw::Text>();
                if (!text) continue;
                const tw::TextLayoutResult& r = text->Layout(1.0f);
                const std::string where = label->GetNode()->Name + " (" + label->Key + ") in " +
                                          std::string(LanguageName(language));
                // EXPECT rather than ASSERT, so that one run lists every label that overflows, in
                // every language, and not just the first.
                EXPECT_TRUE(r.fits) << where << " overflows its " << text->Rect().Size().x << " x "
                                    << text->Rect().Size().y << " box: \"" << text->GetText() << "\"";
                EXPECT_EQ(r.missingGlyphs, 0) << where << " draws boxes: \"" << text->GetText() << "\"";
                ++checked;
            }
        }
        // Labels without a Text are skipped above, so without this count a game in which all of
        // them were skipped would pass with nothing measured.
        EXPECT_GT(checked, 0u);
    }
}

}  // namespace
