/*
 * Drives the question about advertising consent from start-up to the stored answer, and checks the
 * privacy region and policy address rules beneath it. A stored answer lets the game continue at
 * once. Otherwise the privacy service is asked for the region, and its later answer either opens
 * the dialog or assumes consent. Much of this state is static, so the fixture resets it and gives
 * each test its own storage folder. Time moves only through frames, which lets a test look at the
 * moment before the region is known.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/LocalisationManager.h"
#include "persistence/SaveLoadManager.h"
#include "platform/content/AssetKinds.h"
#include "platform/content/Resources.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/WebBrowser.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/services/ConsentDialog.h"
#include "platform/services/ConsentToggle.h"
#include "platform/services/PrivacyService.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ConsentManager.h"
#include "services/PrivacyPolicyURLs.h"
#include "services/PrivacySettingsButton.h"
#include "support/TempFolder.h"

namespace tw::test {
namespace {

using BrassOwl::CoreSetup::ConsentManager;
using BrassOwl::SaveLoad::SaveLoadManager;

// A world on a 0.1 s virtual frame with the privacy service, the shipped string table (English), and a
// consent dialog as the prefab lays it out: two toggles (advertising first, both on) and one action button.
class ConsentTest : public ::testing::Test {
protected:
    // The scene is a reference taken from world, so world has to be declared before it in the
    // class.
    ConsentTest() : scene(world.CreateScene("core")) {
        world.Time().SetFixedFrameTime(0.1f);
        Storage::Use({folder / "data", folder / "config", folder / "cloud"});
        std::string error;
        Resources::Use(ContentPaths::At(std::string(TW_SOURCE_DIR) + "/content", error));
        BrassOwl::Localisation::LocalisationManager::Reset();
        // A fixed locale makes the texts English on any machine; the check for the label "Confirm"
        // depends on it.
        BrassOwl::Localisation::LocalisationManager::SystemLocaleReader = [] {
            return SystemLocale{"en", "", ""};
        };
        // The manager's state is static and would otherwise carry over from the test before.
        ConsentManager::Reset();
        Input::Reset();

        Node* root = scene.CreateRoot("ConsentDialog");
        // Starts inactive, so the dialog is hidden until something opens it.
        root->SetActive(false);
        dialog = root->AddComponent<ConsentDialog>();
        advertising = Toggle(root, "toggle_advertising");
        other = Toggle(root, "toggle_other");
        Node* confirm = root->CreateChild("Confirm");
        confirmButton = confirm->AddComponent<Button>();
        confirmLabel = confirm->CreateChild("Label")->AddComponent<Text>();
        dialog->ActionButtons = {Ref<Button>(confirmButton)};
    }
    // Undoes the process-wide settings, so that later tests do not find this fixture's resources,
    // cached assets, locale or input.
    ~ConsentTest() override {
        Resources::Use(std::nullopt);
        AssetKinds::ClearCache();
        BrassOwl::Localisation::LocalisationManager::Reset();
        Input::Reset();
    }
    // The button sits on the same node as the toggle, so a test can flip the toggle with a real
    // click through GetComponent.
    ConsentToggle* Toggle(Node* root, const char* id) {
        Node* n = root->CreateChild(id);
        n->AddComponent<Button>();
        auto* t = n->AddComponent<ConsentToggle>();
        t->ToggleId = id;
        t->IsOn = true;
        return t;
    }
    PrivacyService& Privacy(std::string territory) {
        // On a second call the new service is built before the assignment destroys the old one, so
        // both exist for a moment.
        privacy = std::make_unique<PrivacyService>(world, PrivacySettings{std::move(territory), 0.2f});
        return *privacy;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    // Turns a getter with an out parameter into three states: true, false, or no value when
    // nothing is stored. That keeps "refused" apart from "never asked".
    static std::optional<bool> Pref(bool (*get)(bool&)) {
        bool v = false;
        return get(v) ? std::optional<bool>(v) : std::nullopt;
    }
    static std::optional<bool> Consent() { return Pref(&SaveLoadManager::GetConsentChosen); }
    static std::optional<bool> Required() { return Pref(&SaveLoadManager::GetGDPRRequiredSet); }

    TempFolder folder;
    World world;
    Scene& scene;
    std::unique_ptr<PrivacyService> privacy;
    ConsentDialog* dialog = nullptr;
    ConsentToggle *advertising = nullptr, *other = nullptr;
    Button* confirmButton = nullptr;
    Text* confirmLabel = nullptr;
    int continued = 0;
};

TEST_F(ConsentTest, AStoredAnswerIsWrittenAgainAndTheGameGoesOnAtOnce) {
    SaveLoadManager::SetConsentGiven(false);
    // A territory inside the area, where the dialog would open if the stored answer did not come
    // first.
    PrivacyService& service = Privacy("DE");
    ConsentManager::CheckForAdvertisingConsent([this] { ++continued; });
    // No frame has run yet, so the callback was called from within the check itself.
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(service.PendingAnswers(), 0u);  // no region query
    EXPECT_EQ(Consent(), false);
    // On an optional this tests for the absence of a value: the flag was never stored. A stored
    // false would fail here.
    EXPECT_FALSE(Required());
    EXPECT_FALSE(dialog->IsShowing());
}

TEST_F(ConsentTest, InTheAreaTheDialogAsksWithItsFirstToggleOff) {
    // Undetermined (no territory) counts as in the area, like a territory of the area.
    for (const char* territory : {"DE", ""}) {
        SCOPED_TRACE(territory);
        // Each pass needs empty storage. With the first pass's refusal still stored, the second
        // would continue at once and never show the dialog.
        Storage::Use(
            {folder / territory / "data", folder / territory / "config", folder / territory / "cloud"});
        continued = 0;
        // The pass before left the toggle off. Switching it on again makes the later check prove
        // that opening the dialog turns it off.
        advertising->Set(true);
        Privacy(territory);
        LogCapture log;
        ConsentManager::CheckForAdvertisingConsent([this] { ++continued; });
        EXPECT_FALSE(dialog->IsShowing());  // the region answers later
        // Three frames of 0.1 s are enough for the region's answer to arrive.
        Frames(3);
        EXPECT_EQ(Required(), true);
        ASSERT_TRUE(dialog->IsShowing());
        EXPECT_EQ(log.Count("Show consent popup"), 1u);
        EXPECT_FALSE(advertising->IsOn);
        EXPECT_TRUE(other->IsOn);  // only the first toggle is set
        EXPECT_EQ(confirmLabel->GetText(), "Confirm");
        // The game waits for the player: the callback runs only after the confirm click below.
        EXPECT_EQ(continued, 0);
        // Confirming without touching the toggle refuses.
        confirmButton->Click();
        EXPECT_FALSE(dialog->IsShowing());
        EXPECT_EQ(Consent(), false);
        EXPECT_EQ(continued, 1);
    }
}

TEST_F(ConsentTest, OutsideTheAreaConsentIsAssumedAndThePrivacyButtonGoes) {
    Privacy("US");
    LogCapture log;
    ConsentManager::CheckForAdvertisingConsent([this] { ++continued; });
    Frames(3);
    EXPECT_EQ(Required(), false);
    // Consent is stored as a real answer even though nobody was asked, so a later start finds it
    // and needs no region query.
    EXPECT_EQ(Consent(), true);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(log.Count("SetConsentToTrue"), 1u);

    // At the next start the settings' privacy button removes itself.
    Node* node = scene.CreateRoot("PrivacyButton");
    auto* button = node->AddComponent<PrivacySettingsButton>();
    button->PreInit();
    // The removal is checked after one frame, and by looking up the root by name, because the node
    // pointer must not be used once the node is gone.
    Frames(1);
    EXPECT_EQ(scene.FindRoot("PrivacyButton"), nullptr);
}

TEST_F(ConsentTest, TheSettingsButtonReopensTheDialogWithoutRunningTheStartAgain) {
    Privacy("FR");
    ConsentManager::CheckForAdvertisingConsent([this] { ++continued; });
    Frames(3);
    // Answers the start-up question with the toggle untouched, which stores a refusal and uses the
    // callback once.
    confirmButton->Click();
    ASSERT_EQ(continued, 1);

    Node* node = scene.CreateRoot("PrivacyButton");
    auto* button = node->AddComponent<PrivacySettingsButton>();
    button->PreInit();  // consent is required here: the button stays
    // Opens the dialog without a frame in between, unlike at start-up, where the region has to be
    // known first.
    button->DoThing();
    ASSERT_TRUE(dialog->IsShowing());
    advertising->GetComponent<Button>()->Click();  // the player switches it on
    EXPECT_TRUE(advertising->IsOn);
    confirmButton->Click();
    EXPECT_EQ(Consent(), true);
    // Still 1 after a second answer: reopening from the settings saves the new choice but does not
    // call the start-up callback again.
    EXPECT_EQ(continued, 1);

    // Space (or a gamepad's button) answers the dialog instead of reaching the game behind it.
    button->DoThing();
    ASSERT_TRUE(dialog->IsShowing());
    // Press and release fall in separate input frames, so the dialog sees a complete key press and
    // not two changes at once.
    Input::Press(PointerSource::Key);
    Input::BeginFrame();
    Input::Release(PointerSource::Key);
    Input::BeginFrame();
    EXPECT_FALSE(dialog->IsShowing());
    // The answer before this was true, so the false can only come from this confirmation.
    EXPECT_EQ(Consent(), false);  // opened with the toggle off again
}

TEST(PrivacyRegion, TheAreaIsTheEuropeanEconomicArea) {
    struct Case {
        const char* territory;
        PrivacyRegion region;
    };
    // The area is wider than the European Union: Norway and Iceland belong to it, Switzerland does
    // not. Greece is listed under both GR and EL, as both codes are in use.
    const Case cases[] = {{"DE", PrivacyRegion::InArea},    {"NO", PrivacyRegion::InArea},
                          {"IS", PrivacyRegion::InArea},    {"GR", PrivacyRegion::InArea},
                          {"EL", PrivacyRegion::InArea},    {"US", PrivacyRegion::NotInArea},
                          {"CH", PrivacyRegion::NotInArea}, {"BR", PrivacyRegion::NotInArea},
                          {"", PrivacyRegion::Undetermined}};
    for (const Case& c : cases)
        EXPECT_EQ(PrivacyService::RegionOfTerritory(c.territory), c.region) << c.territory;
}

TEST(PrivacyPolicyURLs, OnlyWebAddressesAreAccepted) {
    std::string error;
    // Both https and plain http are accepted, for the main policy as well as for a partner's.
    const auto ok = BrassOwl::Advertising::PrivacyPolicyURLs::Parse(
        "p.json", R"json({"BrassOwlPrivacyPolicyURL": "https://example.org/privacy",
                      "MediationPartners": [{"PartnerName": "A", "URL": "http://a.example/p"}]})json",
        error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->BrassOwlPrivacyPolicyURL(), "https://example.org/privacy");
    ASSERT_EQ(ok->MediationPartners().size(), 1u);
    EXPECT_EQ(ok->MediationPartners()[0].URL(), "http://a.example/p");
    // Two addresses with a scheme other than http or https, then one with the right scheme but a
    // space in it. The last sits in a partner entry, so the nested list is checked too.
    for (const char* bad :
         {R"json({"BrassOwlPrivacyPolicyURL": "file:///etc/passwd"})json",
          R"json({"BrassOwlPrivacyPolicyURL": "javascript:alert(1)"})json",
          R"json({"MediationPartners": [{"PartnerName": "A", "URL": "https://a b"}]})json"}) {
        // Cleared so that the message of the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(BrassOwl::Advertising::PrivacyPolicyURLs::Parse("p.json", bad, error)) << bad;
        // The message starts with the file name and the line. Each text is a single line, hence
        // the 1.
        EXPECT_NE(error.find("p.json:1:"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tw::test
