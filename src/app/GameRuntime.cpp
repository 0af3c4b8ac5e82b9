#include "app/GameRuntime.h"

#include <algorithm>
#include <cstdio>

#include "level/SceneCore.h"
#include "localisation/LocalisationManager.h"
#include "persistence/GameStats.h"
#include "platform/content/LayerNames.h"
#include "platform/input/Input.h"
#include "platform/os/ApplicationFocus.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/os/SystemLocale.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Storage.h"
#include "replay/SoloDispenseKey.h"
#include "services/ConsentManager.h"
#include "ui/ToggleAA.h"

std::unique_ptr<GameRuntime> GameRuntime::Create(const Options& options) {
    std::unique_ptr<GameRuntime> rt(new GameRuntime());
    std::string error;
    rt->paths_ = tw::ContentPaths::Find(options.contentDir, error);
    if (!rt->paths_) {
        std::fprintf(stderr, "trundleworks: %s\n", error.c_str());
        return nullptr;
    }
    tw::Log::Debug("Content folder: " + rt->paths_->Root().string());
    const tw::StorageLocations& folders = tw::Storage::Current().Locations();

    tw::AudioSystem::Settings audio;
    audio.bankFile = rt->paths_->Root() / "audio" / "bank.json";
    audio.manualDevice = options.headless;
    audio.wavOut = options.audioOut;
    rt->audio_ = std::make_unique<tw::AudioSystem>(audio);
    if (!rt->audio_->RecordingError().empty()) {
        std::fprintf(stderr, "trundleworks: --audio-out: %s\n", rt->audio_->RecordingError().c_str());
        return nullptr;
    }

    rt->world_ = std::make_unique<tw::World>();
    tw::World& world = *rt->world_;
    // In the background the whole game stands still (physics, the stopwatch, animations, timed
    // sequences), so an alt-tab costs no lap; the music player pauses the sound alongside.
    world.Time().SetPaused(!tw::ApplicationFocus::Focused());
    tw::ApplicationFocus::Changed().Subscribe(rt.get(),
                                              [&world](bool focused) { world.Time().SetPaused(!focused); });
    world.AddSystem(&rt->input_);
    world.AddSystem(rt->audio_.get());
    rt->services_ = std::make_unique<tw::GameServices>(
        world, tw::GameServicesSettings{folders.CloudFolder, folders.DataFolder});
    rt->onlineServices_ = std::make_unique<tw::LocalOnlineServices>(world);
    rt->storeReview_ = std::make_unique<tw::StoreReview>(world);
    // The region check answers for --region, else the territory of the user's locale ("de_AT" is in the
    // area). Headless runs (tests, replays) ask at start-up only when told the region, so they go the same
    // way on every machine.
    tw::PrivacySettings privacy;
    privacy.Territory = options.region.empty() ? tw::SystemLocale::Current().Territory : options.region;
    privacy.AskAtStartup = !options.headless || !options.region.empty();
    rt->privacy_ = std::make_unique<tw::PrivacyService>(world, privacy);
    // A new run reads the string table and asks for consent afresh.
    BrassOwl::Localisation::LocalisationManager::Reset();
    BrassOwl::Localisation::LocalisationManager::ForcedLanguage =
        BrassOwl::Localisation::LanguageFromName(options.language);
    BrassOwl::CoreSetup::ConsentManager::Reset();
    // --msaa decides the anti-aliasing at start over the stored switch.
    ToggleAA::CommandLineSamples = options.msaa;

    const std::filesystem::path physicsFile = rt->paths_->Root() / "physics.json";
    // Levels are tuned to these settings: with others they may not be playable, so a bad file stops the game.
    tw::PhysicsSettings physics;
    if (!tw::LoadLayerNames(physicsFile)) return nullptr;
    if (std::string bad = physics.ReadFile(physicsFile); !bad.empty()) {
        std::fprintf(stderr, "trundleworks: %s\n", bad.c_str());
        return nullptr;
    }
    rt->physics_ = std::make_unique<tw::PhysicsWorld>(world, physics);
    world.AddSystem(&rt->animation_);
    world.AddSystem(&rt->haptics_);
    // The UI lays out and takes its presses in headless runs too, so replays press the same buttons.
    rt->ui_ = std::make_unique<tw::UiSystem>(world);
    world.AddSystem(rt->ui_.get());

    std::optional<tw::BuildList> builds = tw::BuildList::Load(*rt->paths_, error);
    if (!builds) tw::Log::Error(error);
    // A new game's record has one entry per level scene: those after the core, capture and tutorial scenes.
    GameStats::BuildLevelCount =
        static_cast<size_t>(std::max(0, builds.value_or(tw::BuildList()).Count() - 3));
    rt->taps_ = options.taps;
    rt->loading_ = std::make_unique<tw::SceneLoading>(world, *rt->paths_, builds.value_or(tw::BuildList()));
    return rt;
}

GameRuntime::~GameRuntime() {
    tw::ApplicationFocus::Changed().UnsubscribeAll(this);
    if (!world_) return;
    // Scenes go first, while the physics world and the sound engine their objects use still exist.
    while (world_->Scenes().size() > 1)
        world_->UnloadScene(*world_->Scenes().front());
    world_->UnloadScene(world_->PersistentScene());
    loading_.reset();
    world_->RemoveSystem(ui_.get());
    ui_.reset();
    world_->RemoveSystem(&animation_);
    physics_.reset();
    storeReview_.reset();
    privacy_.reset();
    onlineServices_.reset();
    services_.reset();
    world_.reset();
    audio_.reset();
}

void GameRuntime::PrebuildScenes(const Options& options) {
    if (!options.solo.empty())
        loading_->PrebuildNow(options.solo);
    else if (loading_->Builds().Contains(0))
        loading_->PrebuildNow(loading_->Builds().PathOf(0));
}

bool GameRuntime::OpenScenes(const Options& options) {
    std::string error;
    if (!options.solo.empty()) {
        tw::Scene* scene = loading_->LoadSceneNow(options.solo, &error);
        if (!scene) {
            std::fprintf(stderr, "trundleworks: cannot open %s: %s\n", options.solo.c_str(), error.c_str());
            return false;
        }
        tw::Log::Info("Playing " + options.solo + " solo");
        AddSoloCamera();
        scene->CreateRoot("SoloDispenseKey")
            ->AddComponent<SoloDispenseKey>();  // Enter dispenses, as in the game
        return true;
    }
    if (!loading_->LoadSceneNow(0, &error)) {
        std::fprintf(stderr, "trundleworks: cannot load the core scene: %s\n", error.c_str());
        return false;
    }
    return true;
}

void GameRuntime::AddSoloCamera() {
    // Level scenes leave the camera to the core scene's rig; alone, they get the in-game view of a
    // level: the hub's box (0.3 m wide, 0.55 m tall, facing -z) filling a portrait screen.
    if (world_->FindObjectOfType<tw::Camera>(true)) return;
    const SceneCore* hub = world_->FindObjectOfType<SceneCore>(true);
    const glm::vec3 origin = hub ? hub->GetNode()->Position() : glm::vec3(0.0f);
    tw::Node* node = world_->Scenes().back()->CreateRoot("SoloCamera");
    node->SetLocalPosition(origin + glm::vec3(0.0f, 0.275f, -1.1f));
    auto* camera = node->AddComponent<tw::Camera>();
    camera->FieldOfView = 32.0f;
    camera->NearClip = 0.01f;
    camera->FarClip = 20.0f;
    camera->BackgroundColor = glm::vec4(0.11f, 0.13f, 0.19f, 1.0f);
}

void GameRuntime::ScriptedInput(long frame) {
    // A press at the frame, its release `frames` later (a tap: one), as a finger on the screen gives.
    const glm::vec2 screen(static_cast<float>(tw::Screen::Width()), static_cast<float>(tw::Screen::Height()));
    for (const Options::Tap& tap : taps_) {
        if (tap.frame != frame && tap.frame + tap.frames != frame) continue;
        tw::InputEvent e;
        e.kind = tap.frame == frame ? tw::InputEvent::Kind::PointerDown : tw::InputEvent::Kind::PointerUp;
        e.source = tw::PointerSource::Mouse;
        e.position = {tap.x * screen.x, (1.0f - tap.y) * screen.y};  // pixels from the bottom left
        tw::Input::Enqueue(e);
    }
}
