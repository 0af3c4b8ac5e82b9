#include <gtest/gtest.h>

#include <vector>

#include "localisation/LocalisationFixture.h"
#include "localisation/LocalisedKeys.h"
#include "platform/os/Log.h"

namespace tw::test {
namespace {

using BrassOwl::Localisation::ILanguageListener;
using BrassOwl::Localisation::LanguageOfLocale;
using BrassOwl::Localisation::LocalisedKeys;

TEST_F(LocalisationTest, LookupTakesTheFirstLineOfTheLanguageAndFallsBackToEnglish) {
    locale.Language = "de";
    EXPECT_EQ(Manager::Localise("Hello"), "Hallo");  // the first German line
    Manager::UpdateLanguage(Language::Japanese);
    EXPECT_EQ(Manager::Localise("Hello"), "こんにちは");  // from the second field with that key
    EXPECT_EQ(Manager::Localise("hello").size(), 0u);     // keys are case-sensitive

    Manager::UpdateLanguage(Language::French);
    LogCapture log;
    EXPECT_EQ(Manager::Localise("OnlyEnglish"), "Only in English");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count("Couldn't find localised string for OnlyEnglish in French."), 1u);
    log.Clear();
    EXPECT_EQ(Manager::Localise("Nowhere"), "");
    EXPECT_EQ(log.Count("Couldn't find localised string for Nowhere in French."), 1u);
    EXPECT_EQ(
        log.Count(
            "Couldn't find localised string for Nowhere in English as a backup either. Returning empty."),
        1u);
    EXPECT_EQ(LocalisedKeys::UI_Language(), "Français");
}

TEST_F(LocalisationTest, ToolingLookupsReadTheTableWithoutChoosingALanguage) {
    EXPECT_EQ(Manager::GetKeys(), (std::vector<std::string>{"Hello", "OnlyEnglish", "Hello", "UI_Language"}));
    EXPECT_EQ(Manager::GetEnglish("OnlyEnglish"), "Only in English");
    EXPECT_EQ(Manager::GetInLanguage("OnlyEnglish", Language::French), "Warning: French not found!");
    EXPECT_EQ(Manager::GetInLanguage("Hello", Language::Japanese), "こんにちは");
    EXPECT_FALSE(Stored());  // no start language was chosen, so nothing was stored
}

TEST_F(LocalisationTest, StartLanguageIsTheOverrideThenTheStoredChoiceThenTheSystemLanguage) {
    // First start on a Portuguese device: Brazilian Portuguese, stored at once.
    locale = {"pt", "PT", ""};
    Manager::Initialise();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::BrazilianPortuguese);
    EXPECT_EQ(Stored(), Language::BrazilianPortuguese);

    // A Greek device on first start: English.
    Storage::Use({folder / "data2", folder / "config2", folder / "cloud2"});
    Manager::Reset();
    locale = {"el", "GR", ""};
    LogCapture log;
    Manager::Initialise();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::English);
    EXPECT_EQ(Stored(), Language::English);

    // A later start after the player chose German: German, whatever the device says.
    SaveLoadManager::ApplyLanguage(Language::German);
    Manager::Reset();
    locale = {"ja", "JP", ""};
    Manager::Initialise();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::German);
    // A run given a language (--language Thai) shows it and stores nothing.
    Manager::Reset();
    Manager::ForcedLanguage = Language::Thai;
    Manager::Initialise();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::Thai);
    EXPECT_EQ(Stored(), Language::German);

    // A table that forces Japanese: Japanese at every start, nothing stored, one warning.
    UseTable(R"json({"OverrideLanguage": true, "OverriddenLanguage": "Japanese", "Fields": []})json");
    log.Clear();
    Manager::Initialise();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(Stored(), Language::German);
    EXPECT_EQ(log.Count("Overriding language to Japanese!"), 1u);

    // A stored number that names no language (an edited preference) counts as none.
    UseTable(kTable);
    SaveLoadManager::ApplyLanguage(57);
    locale = {"fr", "CA", ""};
    Manager::Initialise();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::French);
    EXPECT_EQ(Stored(), Language::French);
}

TEST(LanguageOfLocale, MapsTheDeviceLanguageToOneTheGameSpeaks) {
    struct Case {
        const char *language, *territory, *script;
        BrassOwl::Localisation::Language expected;
    };
    using L = BrassOwl::Localisation::Language;
    const Case cases[] = {
        {"pt", "BR", "", L::BrazilianPortuguese},
        {"pt", "PT", "", L::BrazilianPortuguese},
        {"zh", "", "", L::ChineseSimplified},
        {"zh", "CN", "", L::ChineseSimplified},
        {"zh", "TW", "", L::ChineseTraditional},
        {"zh", "HK", "", L::ChineseTraditional},
        {"zh", "SG", "Hant", L::ChineseTraditional},
        {"zh", "TW", "Hans", L::ChineseSimplified},
        {"nb", "NO", "", L::Norwegian},
        {"nn", "", "", L::Norwegian},
        {"id", "ID", "", L::Indonesian},
        {"ar", "EG", "", L::Arabic},
        {"uk", "UA", "", L::Ukrainian},
        {"vi", "", "", L::Vietnamese},
        {"th", "TH", "", L::Thai},
        {"ko", "KR", "", L::Korean},
        {"en", "GB", "", L::English},  // EnglishUK is never chosen automatically
        {"el", "GR", "", L::English},
        {"", "", "", L::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.language, c.territory, c.script), c.expected)
            << c.language << "_" << c.territory << " " << c.script;
}

class Recorder : public ILanguageListener {
public:
    Recorder(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void LanguageUpdated() override {
        log_.push_back(id_);
        if (then) then();
    }
    std::function<void()> then;

private:
    std::vector<int>& log_;
    int id_;
};

TEST_F(LocalisationTest, ListenersAreToldInOrderAndMayLeaveWhileTold) {
    std::vector<int> heard;
    Recorder a(heard, 1), b(heard, 2), c(heard, 3);
    Manager::SubscribeLanguageListener(&a);
    Manager::SubscribeLanguageListener(&b);
    Manager::SubscribeLanguageListener(&c);
    // The first one to hear removes the second: the second is skipped, the third still hears.
    a.then = [&] { Manager::UnsubscribeLanguageListener(&b); };
    Manager::UpdateLanguage(Language::Korean);
    EXPECT_EQ(Manager::CurrentLanguage(), Language::Korean);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    a.then = nullptr;
    heard.clear();
    Manager::UnsubscribeLanguageListener(&a);
    Manager::UnsubscribeLanguageListener(&a);  // not subscribed any more: nothing happens
    Manager::UpdateLanguage(Language::Thai);
    EXPECT_EQ(heard, (std::vector<int>{3}));
    EXPECT_FALSE(Stored());  // updating does not store
}

TEST_F(LocalisationTest, FontsFollowTheStyleAndTheLanguageWithEnglishForTheRest) {
    locale.Language = "ja";
    struct Case {
        int style;
        bool bold;
        const char *japanese, *french;
    };
    const Case cases[] = {{0, true, "J1B", "E1B"},  {0, false, "J1R", "E1R"}, {1, true, "J2B", "E2B"},
                          {1, false, "J2R", "E2R"}, {2, true, "J3R", "E3R"},  {7, false, "J3R", "E3R"}};
    for (const Case& c : cases) {
        Manager::UpdateLanguage(Language::Japanese);
        EXPECT_EQ(Manager::GetFont(c.style, c.bold), c.japanese) << c.style << c.bold;
        Manager::UpdateLanguage(Language::French);  // no fonts of its own
        EXPECT_EQ(Manager::GetFont(c.style, c.bold), c.french) << c.style << c.bold;
    }
}

}  // namespace
}  // namespace tw::test
