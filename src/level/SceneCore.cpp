#include "level/SceneCore.h"

#include <algorithm>

#include "audio/HapticPrompter.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "input/AdvancedBeatInput.h"
#include "input/BeatCounter.h"
#include "input/InputChecker.h"
#include "level/BallCore.h"
#include "level/LevelLoader.h"
#include "level/Power.h"
#include "level/SceneCoreFinder.h"
#include "level/SceneObject.h"
#include "level/TriggerZone.h"
#include "platform/os/Log.h"
#include "platform/reflect/ComponentPlace.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "results/CoinOperator.h"
#include "results/VictoryReporter.h"
#include "results/VictoryZone.h"

SceneCore::SceneCore() : tw::Component(tw::TickFixedUpdate | tw::TickUpdate) {}

void SceneCore::Awake() {
    tw::World* world = GetWorld();
    ::GameCore* core = world->FindObjectOfType<::GameCore>();
    GameCore = core;
    if (core) {
        IsActive = false;
        Finger = core->Finger;
        SoundPrompter = core->SoundPrompter;
        HapticPrompter = core->HapticPrompter;
        if (core->CoreMusicPlayer) MusicPlayer = core->CoreMusicPlayer;
        _thisSceneIndex = GetScene()->BuildIndex;
        ThisLevelNumber = GetLevelNumber();
        if (::SceneCoreFinder* finder = core->SceneCoreFinder.Get()) {
            finder->SetSceneCore(ThisLevelNumber, this);
            if (IsTutorial) {
                tw::Log::Debug("Tutorial SceneCore: Assigning self to SCF");
                finder->TutorialSceneCore = this;
            }
        }
    } else {
        PlayingSolo = true;
        // Alone, the level plays through the prompters its own scene holds (authored ones win), so a
        // solo run sounds like the full game: the coin, the dispenser and the goal are heard.
        if (!SoundPrompter) SoundPrompter = world->FindObjectOfType<::SoundPrompter>();
        if (!HapticPrompter) HapticPrompter = world->FindObjectOfType<::HapticPrompter>();
    }

    std::vector<SceneObject*> found;
    if (tw::Node* root = SceneObjectsRoot.Get())
        root->GetComponentsInChildren(found, false);
    else
        tw::Log::Error("<color=red>Assign SceneObjectsRoot</color>");
    SceneObjects.Assign(found.begin(), found.end());
    tw::ForEachLivePlaced(SceneObjects, [](SceneObject& o) { o.Init(); });
}

void SceneCore::Start() {
    if (!PlayingSolo) return;
    PrepareLevel();
    ActivateLevel();
    tw::Log::Info("<color=cyan>SceneCore: Turn on solo music player...</color>");
    // The level's own player: authored, or else the one the level scene holds.
    ::MusicPlayer* player = MusicPlayer ? MusicPlayer.Get() : ::MusicPlayer::InScene(GetScene());
    if (player) player->TurnOn();
}

int SceneCore::GetLevelNumber() const {
    const ::LevelLoader* loader = GameCore ? GameCore->LevelLoader.Get() : nullptr;
    if (!loader) {
        tw::Log::Warning("<color=red><b><i>No Level Loader</i></b></color>");
        return 0;
    }
    const auto& indices = loader->SceneIndices;
    const auto it = std::find(indices.begin(), indices.end(), _thisSceneIndex);
    return it == indices.end() ? 0 : static_cast<int>(it - indices.begin());
}

void SceneCore::PrepareLevel() {
    if (_prepared) return;
    // Each object gets its references just before its own Prepare: a Prepare must not rely on the
    // references of objects later in the array.
    tw::ForEachLivePlaced(SceneObjects, [this](SceneObject& o) {
        o.SceneCore = this;
        o.BallCore = BallCore;
        o.Power = Power;
        o.Prepare();
    });
    // Inactive zones too: a zone switched off while the ball is inside must still report its exit.
    std::vector<TriggerZone*> zones;
    if (tw::Node* root = SceneObjectsRoot.Get()) root->GetComponentsInChildren(zones, true);
    _triggerZones.Assign(zones.begin(), zones.end());
    _prepared = true;
    LevelPrepared.Raise();
}

void SceneCore::ActivateLevel() {
    if (IsActive) return;
    SetWindingDown(false);
    tw::ForEachLivePlaced(SceneObjects, [](SceneObject& o) { o.Activate(); });
    LevelActivated.Raise();
    IsActive = true;
    tw::ForEachLivePlaced(SceneObjects, [](SceneObject& o) { o.Begin(); });
}

void SceneCore::RequestDeactivate() {
    // The beat inputs finish their motion; nothing else changes: the level stays active and driven.
    SetWindingDown(true);
}

void SceneCore::SetWindingDown(bool windingDown) {
    for (const tw::Ref<AdvancedBeatInput>& input : _beatInputs)
        if (AdvancedBeatInput* beat = input.Get()) beat->WindingDown = windingDown;
}

void SceneCore::DeactivateLevel() {
    if (!IsActive) return;
    IsActive = false;
    LevelDeactivated.Raise();
    tw::ForEachLivePlaced(SceneObjects, [](SceneObject& o) { o.Deactivate(); });
    DeOccupyTriggers();
}

void SceneCore::BeatLevel() {
    ::VictoryReporter* reporter = GameCore ? GameCore->VictoryReporter.Get() : nullptr;
    if (reporter) reporter->LevelCompleted(ThisLevelNumber, 999999);
}

void SceneCore::DeOccupyTriggers() {
    tw::ForEachLive(_triggerZones, [](TriggerZone& zone) {
        if (zone.IsOccupied) zone.ForcedExit();
    });
}

void SceneCore::FixedUpdate() {
    if (!IsActive) return;
    const float dt = GetWorld()->Time().FixedDeltaTime();
    SceneObjects.ForEachLive([this, dt](SceneObject& o) {
        if (!IsActive) return false;  // deactivated by one of its objects: the rest is frozen at once
        o.DeltaTime = dt;
        o.CommenceFixedUpdate();
        return true;
    });
}

void SceneCore::Update() {
    if (!IsActive) return;
    const float dt = GetWorld()->Time().DeltaTime();
    SceneObjects.ForEachLive([this, dt](SceneObject& o) {
        if (!IsActive) return false;
        o.DeltaTime = dt;
        o.CommenceUpdate();
        return true;
    });
}

void SceneCore::OnDestroy() {
    if (!PlayingSolo && GameCore) {
        // Only this hub's own registration is withdrawn: the tutorial shares slot 0 with level 0, and a
        // level reloaded while its old scene unloads registers its new hub first.
        if (::SceneCoreFinder* finder = GameCore->SceneCoreFinder.Get()) {
            const auto& slots = finder->PresentSceneCores;
            const auto n = static_cast<size_t>(ThisLevelNumber);
            if (n < slots.size() && slots[n] == this) finder->SetSceneCore(ThisLevelNumber, nullptr);
        }
    }
    _prepared = false;
}

void SceneCore::Reflect(tw::TypeBuilder<SceneCore>& type) {
    type.Field("IsTutorial", &SceneCore::IsTutorial)
        .Field("SceneObjectsRoot", &SceneCore::SceneObjectsRoot)
        .Required()
        .Field("Power", &SceneCore::Power)
        .Field("BallCore", &SceneCore::BallCore)
        .Field("Finger", &SceneCore::Finger)
        .Field("EndGoal", &SceneCore::EndGoal)
        .Field("MusicPlayer", &SceneCore::MusicPlayer)
        .Field("BeatCounter", &SceneCore::BeatCounter)
        .Field("CoinOperator", &SceneCore::CoinOperator)
        .Field("VictoryZone", &SceneCore::VictoryZone)
        .Field("_beatInputs", &SceneCore::_beatInputs)
        .Field("ThisLevelNumber", &SceneCore::ThisLevelNumber)
        .Method("BeatLevel", &SceneCore::BeatLevel)
        .Method("PrepareLevel", &SceneCore::PrepareLevel)
        .Method("ActivateLevel", &SceneCore::ActivateLevel)
        .Method("RequestDeactivate", &SceneCore::RequestDeactivate)
        .Method("DeactivateLevel", &SceneCore::DeactivateLevel);
}

TW_REGISTER_COMPONENT(SceneCore)
