/*
 * Builds a small core scene in code so that tutorial tests can run the teacher, panel, gestures,
 * state machine and stats together. The constructor wires the components, starts a new game,
 * counts the updates that follow and boots into the tutorial. Tests then act on the components and
 * read results through Tip, Learned and Saved. Storage and the level count are process-wide, so
 * two fixtures must not be alive at once.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameCore.h"
#include "core/StateController.h"
#include "input/FingerTimer.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"
#include "tutorial/ControlsTips.h"
#include "tutorial/TutorialTeacher.h"
#include "tutorial/UITips.h"

namespace tw::test::tutorial {

inline constexpr int kLessons = 5;  // tap, hold, release, swipe, coin

// The tutorial's part of a core scene, built in code: the hub, the state machine, the stats with a new
// game saved in a fresh folder, the teacher with its in-level panel ("state" 0..4, 3 = no tip) and the
// interface tips (four bool gestures, the swipe fourth). Phases are called by hand.
struct TutorialCore {
    TutorialCore() {
        // Comes before any component is made, so that the new game is saved in this fixture's own
        // folder.
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        world.Time().SetFixedFrameTime(0.02f);
        panelGraph.AddParameter("state", tw::AnimatorParameterType::Int, 3.0f);
        panelGraph.AddState("Tips", nullptr);
        // The order is the gesture's index in UITips: SwipeGesture is index 3, the number of the
        // swipe lesson.
        for (const char* gesture : {"TapGesture", "HoldGesture", "ReleaseGesture", "SwipeGesture"})
            gestureGraph.AddParameter(gesture, tw::AnimatorParameterType::Bool);
        gestureGraph.AddState("Gestures", nullptr);

        tw::Scene& scene = world.CreateScene("core", 0);
        tw::Node* root = scene.CreateRoot("Core");
        hub = root->AddComponent<GameCore>();
        states = root->AddComponent<StateController>();
        hub->StateController = states;
        stats = root->AddComponent<GameStats>();
        hub->GameStats = stats;
        teacher = root->AddComponent<TutorialTeacher>();
        // A new game has one learned flag per name, so the names and the stats' link to the
        // teacher must be in place before NewGame.
        teacher->LessonNames = {"Tap", "Hold", "Release", "SwipeLeft", "Dispense"};
        hub->TutorialTeacher = teacher;
        stats->TutorialManager = teacher;

        tw::Node* panelNode = root->CreateChild("TipPanel");
        panelNode->AddComponent<tw::Animator>()->SetController(&panelGraph);
        panel = panelNode->AddComponent<ControlsTips>();
        tw::Node* gestureNode = root->CreateChild("Gestures");
        gestureNode->AddComponent<tw::Animator>()->SetController(&gestureGraph);
        gestures = gestureNode->AddComponent<UITips>();
        gestures->TutorialManager = teacher;
        teacher->ControlsTips = panel;
        teacher->UITips = gestures;
        // The panel is left out: it gets no hub here.
        for (CoreObject* o : std::initializer_list<CoreObject*>{hub, states, stats, teacher, gestures})
            o->GameCore = hub;

        GameStats::BuildLevelCount = 3;
        stats->NewGame();
        // Subscribed after NewGame, so saves starts at 0 and leaves out the new game's own save.
        stats->Updated.Subscribe(this, [this] { ++saves; });
        Boot();
    }
    // The count is static and would otherwise leak into later tests.
    ~TutorialCore() { GameStats::BuildLevelCount = 0; }

    // The state machine, panel, teacher and gestures are readied first, so the change to the
    // tutorial state finds them all listening.
    void Boot() {
        states->PreInit();
        panel->Prepare();
        teacher->Activate();
        gestures->Activate();
        states->StartTutorial();
    }
    int Tip() const { return panel->CurrentTip(); }
    // Reads the record in memory; Saved reads the file, so checking both tells a flag that was set
    // from one that was written.
    bool Learned(int lesson) const {
        return stats->GameStatsData->LessonsLearned[static_cast<size_t>(lesson)];
    }
    GameStatsData Saved() const {
        tw::Storage::Current().Flush();  // saves are written behind the frame
        return GameStatsData::FromJson(tw::test::TempFolder::ReadFile(temp / "data" / "saveFile.json"))
            .value();
    }

    // Declared first and so destroyed last: the folder outlives the world that saves into it.
    tw::test::TempFolder temp;
    tw::World world;
    tw::AnimatorController panelGraph, gestureGraph;
    GameCore* hub = nullptr;
    StateController* states = nullptr;
    GameStats* stats = nullptr;
    TutorialTeacher* teacher = nullptr;
    ControlsTips* panel = nullptr;
    UITips* gestures = nullptr;
    // Counts how often the stats raise Updated after the new game.
    int saves = 0;
};

}  // namespace tw::test::tutorial
