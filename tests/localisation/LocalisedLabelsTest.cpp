#include <gtest/gtest.h>

#include "core/StateController.h"
#include "localisation/LanguageButton.h"
#include "localisation/LanguageSetting.h"
#include "localisation/LocalisableFont.h"
#include "localisation/LocalisableText.h"
#include "localisation/LocalisationFixture.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tw::test {
namespace {

using BrassOwl::Localisation::LanguageButton;
using BrassOwl::Localisation::LanguageSetting;
using BrassOwl::Localisation::LocalisableFont;
using BrassOwl::Localisation::LocalisableText;

class LabelsTest : public LocalisationTest {
protected:
    LabelsTest() : scene(world.CreateScene("core")) { locale.Language = "en"; }
    // A label of `size`; the localising component is added after its text label, as scenes list them.
    template <class T>
    std::pair<Text*, T*> Label(float size, bool forceAutoSize, const char* key = nullptr) {
        Node* node = scene.CreateRoot("Label");
        node->AddComponent<RectTransform>();
        auto* text = node->AddComponent<Text>();
        text->FontSize = size;
        text->SetText("authored");
        node->SetActive(false);  // set the fields before it wakes, as a scene file does
        auto* l = node->AddComponent<T>();
        l->ForceAutoSize = forceAutoSize;
        l->Style = 1;
        if constexpr (std::is_same_v<T, LocalisableText>) l->Key = key;
        node->SetActive(true);
        return {text, l};
    }
    World world;
    Scene& scene;
};

TEST_F(LabelsTest, LabelsShowTheirKeyAndFollowEveryChangeOfLanguage) {
    auto [hello, helloText] = Label<LocalisableText>(30, false, "Hello");
    auto [fixed, fixedFont] = Label<LocalisableFont>(20, true);
    EXPECT_EQ(hello->GetText(), "Hello");
    EXPECT_EQ(hello->Font, "E2R");
    EXPECT_EQ(fixed->GetText(), "authored");  // a font user leaves its text alone
    EXPECT_TRUE(fixed->AutoSize);

    Manager::UpdateLanguage(Language::Japanese);
    EXPECT_EQ(hello->GetText(), "こんにちは");
    EXPECT_EQ(hello->Font, "J2R");
    EXPECT_EQ(fixed->Font, "J2R");
    EXPECT_EQ(fixed->GetText(), "authored");

    // Arabic sizes every label automatically and leaves the size alone...
    hello->FontSize = 12;
    Manager::UpdateLanguage(Language::Arabic);
    EXPECT_TRUE(hello->AutoSize);
    EXPECT_TRUE(fixed->AutoSize);
    EXPECT_EQ(hello->FontSize, 12.0f);
    EXPECT_EQ(hello->GetText(), "Hello");  // no Arabic line: the English one
    // ...and leaving it restores each label's authored size and its own choice.
    Manager::UpdateLanguage(Language::French);
    EXPECT_FALSE(hello->AutoSize);
    EXPECT_EQ(hello->FontSize, 30.0f);
    EXPECT_TRUE(fixed->AutoSize);
    EXPECT_EQ(fixed->FontSize, 20.0f);
    EXPECT_EQ(hello->GetText(), "Bonjour");

    // A destroyed label is no longer told.
    world.DestroyImmediate(hello->GetNode());
    Manager::UpdateLanguage(Language::German);
    EXPECT_EQ(fixed->Font, "E2R");
}

TEST_F(LabelsTest, TheSelectorCyclesRoundAndStoresOnlyAChangeWhenTheSettingsClose) {
    Node* node = scene.CreateRoot("Language");
    node->SetActive(false);
    auto* label = node->CreateChild("Name")->AddComponent<Text>();
    Node* left = node->CreateChild("Left");
    Node* right = node->CreateChild("Right");
    auto* setting = node->AddComponent<LanguageSetting>();
    setting->_languageText = label;
    setting->_leftArrow = left;
    setting->_rightArrow = right;
    auto* leftButton = left->AddComponent<LanguageButton>();
    leftButton->LanguageSetting = setting;
    leftButton->Left = true;

    SaveLoadManager::ApplyLanguage(Language::Vietnamese);
    node->SetActive(true);  // the settings open
    EXPECT_EQ(label->GetText(), "Tiếng Việt");
    EXPECT_EQ(label->Font, "E1B");
    setting->PressedRight();  // from the last language to the first
    EXPECT_EQ(Manager::CurrentLanguage(), Language::EnglishUK);
    EXPECT_EQ(label->GetText(), "English (UK)");
    leftButton->DoThing();  // and back round
    EXPECT_EQ(Manager::CurrentLanguage(), Language::Vietnamese);
    setting->SetArrows();
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf());

    // Two steps, then closing: the final language is stored once.
    setting->PressedRight();
    setting->PressedRight();
    EXPECT_EQ(Manager::CurrentLanguage(), Language::English);
    EXPECT_EQ(Stored(), Language::Vietnamese);  // trying out stores nothing
    setting->SettingsClosed();
    EXPECT_EQ(Stored(), Language::English);
    // Reopened and closed without a change: nothing is written.
    SaveLoadManager::ApplyLanguage(Language::Polish);
    node->SetActive(false);
    node->SetActive(true);
    setting->SettingsClosed();
    EXPECT_EQ(Stored(), Language::Polish);
}

TEST_F(LabelsTest, LeavingTheSettingsOverlayClosesTheSelector) {
    auto* states = scene.CreateRoot("States")->AddComponent<StateController>();
    states->PreInit();
    Node* node = scene.CreateRoot("Language");
    node->SetActive(false);
    auto* setting = node->AddComponent<LanguageSetting>();
    setting->StateController = states;
    node->SetActive(true);
    states->SetOverlayState(states->SettingsState);
    setting->PressedLeft();                       // English to EnglishUK
    states->SetOverlayState(states->PanicState);  // another overlay over the settings closes them too
    EXPECT_EQ(Stored(), Language::EnglishUK);
    setting->PressedLeft();
    states->SetOverlayState(states->NoOverlayState);  // not from the settings: nothing is stored
    EXPECT_EQ(Stored(), Language::EnglishUK);
}

}  // namespace
}  // namespace tw::test
