#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "localisation/LocalisationManager.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/AssetKinds.h"
#include "platform/content/Resources.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

namespace tw::test {

// A small string table and font lookup in a content folder of their own, preferences in a fresh folder,
// the localisation service back at its start, and a device locale the test chooses.
class LocalisationTest : public ::testing::Test {
protected:
    using Manager = BrassOwl::Localisation::LocalisationManager;
    using Language = BrassOwl::Localisation::Language;
    using SaveLoadManager = BrassOwl::SaveLoad::SaveLoadManager;

    // Keys: "Hello" in English, French and German (German twice: the first line wins), "OnlyEnglish",
    // and a second "Hello" field whose Japanese line is found only because the first field has none.
    static constexpr const char* kTable = R"json({
      "OverrideLanguage": false, "OverriddenLanguage": "Japanese",
      "Fields": [
        { "Key": "Hello", "Localisations": [["English", "Hello"], ["French", "Bonjour"], ["German", "Hallo"],
                                            ["German", "Servus"]] },
        { "Key": "OnlyEnglish", "Localisations": [["English", "Only in English"]] },
        { "Key": "Hello", "Localisations": [["Japanese", "こんにちは"], ["French", "Salut"]] },
        { "Key": "UI_Language", "Localisations": [["English", "English"], ["EnglishUK", "English (UK)"],
                                                  ["Vietnamese", "Tiếng Việt"], ["French", "Français"]] }
      ] })json";
    static constexpr const char* kFonts = R"json({ "FontCollection": [
      { "Language": "English", "FontHeader1_Bold": "E1B", "FontHeader1_Reg": "E1R", "FontHeader2_Bold": "E2B",
        "FontHeader2_Reg": "E2R", "FontHeader3_Reg": "E3R" },
      { "Language": "Japanese", "FontHeader1_Bold": "J1B", "FontHeader1_Reg": "J1R", "FontHeader2_Bold": "J2B",
        "FontHeader2_Reg": "J2R", "FontHeader3_Reg": "J3R" } ] })json";

    LocalisationTest() {
        Write("localisation/LocalisedFonts.json", kFonts);
        UseTable(kTable);
        Storage::Use({folder / "data", folder / "config", folder / "cloud"});
        Manager::SystemLocaleReader = [this] { return locale; };
    }
    ~LocalisationTest() override {
        Manager::Reset();
        Manager::SystemLocaleReader = &SystemLocale::Current;
        Resources::Use(std::nullopt);
        AssetKinds::ClearCache();
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder / path).parent_path());
        std::ofstream(folder / path) << text;
    }
    // A new string table, read by the next lookup as at a new start.
    void UseTable(const std::string& text) {
        Write("localisation/LocalisedStrings.json", text);
        AssetKinds::ClearCache();
        std::string error;
        Resources::Use(ContentPaths::At(folder.Path(), error));
        Manager::Reset();
    }
    static std::optional<Language> Stored() {
        Language l{};
        return SaveLoadManager::SetLanguage(l) ? std::optional<Language>(l) : std::nullopt;
    }

    TempFolder folder;
    SystemLocale locale;
};

}  // namespace tw::test
