/*
 * Loads a scene built on the shipped carousel prefab from a copy of the real content and checks
 * that its parts are wired and move together. The order matters: the scene is loaded, booted
 * through its CoreFunctionCaller, checked for its grooves and only then put in the levels state.
 * The cursor and the hint are then compared at two needle positions, on a level and half way
 * between two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/CameraFocusEase.h"
#include "navigation/LevelMarkerCarousel.h"
#include "navigation/MoveAlongScroller.h"
#include "navigation/OpacityViaCentredness.h"
#include "navigation/Scroller.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneLoading.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped carousel prefab instanced the way the core scene instances it (tests/navigation/data),
// over the shipped build list's levels.
TEST(CarouselPrefab, LoadsWiredToTheCarouselAndFollowsTheNeedle) {
    tw::test::TempFolder temp;
    const fs::path source(TW_SOURCE_DIR);
    // A copy, so that the fixture scene can be placed among the content without touching the
    // source tree.
    fs::copy(source / "content", temp / "content", fs::copy_options::recursive);
    fs::copy_file(source / "tests/navigation/data/carousel-fixture.json",
                  temp / "content/scenes/carousel-fixture.json");
    std::string error;
    std::optional<tw::ContentPaths> paths = tw::ContentPaths::At(temp / "content", error);
    ASSERT_TRUE(paths) << error;
    tw::World world;
    world.Time().SetFixedFrameTime(0.1f);
    const tw::BuildList builds = tw::BuildList::Load(*paths, error).value_or(tw::BuildList());
    // Clamped before the cast: an empty list gives 0 - 3 = -3, which as a size_t would be a huge
    // count. A build list that fails to load thus counts as no levels and stops the test at the
    // next check.
    const size_t levels = static_cast<size_t>(std::max(builds.Count() - 3, 0));  // from build index 3
    ASSERT_GE(levels, 3u);
    tw::SceneLoading loading(world, *paths, builds);
    tw::Scene* scene = loading.LoadSceneNow("scenes/carousel-fixture.json", &error);
    ASSERT_NE(scene, nullptr) << error;

    std::vector<LevelMarkerCarousel*> markers;
    scene->GetComponentsInChildren(markers, true);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->Dots.size(), levels) << "one dot per level";
    EXPECT_EQ(markers[0]->Notches.size(), levels);
    auto* mover = world.FindObjectOfType<MoveAlongScroller>();
    auto* hint = world.FindObjectOfType<OpacityViaCentredness>();
    auto* carousel = world.FindObjectOfType<Scroller>();
    ASSERT_TRUE(mover && hint && carousel);
    EXPECT_EQ(mover->Scroller.Get(), carousel);
    ASSERT_TRUE(hint->GameCore && hint->CamFocus);

    auto* driver = world.FindObjectOfType<CoreFunctionCaller>();
    driver->OnBootLoaded(nullptr);
    driver->PlayedLogoAnim();
    ASSERT_EQ(carousel->Grooves.size(), levels);
    world.FindObjectOfType<StateController>()->GoToLevels();

    const tw::RectTransform* cursor = mover->GetComponent<tw::RectTransform>();
    // Reads the position when called, so it reflects the frames run up to then.
    const auto dotX = [&](size_t i) {
        return markers[0]->Dots[i]->GetComponent<tw::RectTransform>()->AnchoredPosition.x;
    };
    carousel->ForceToLevel(1);
    for (int i = 0; i < 3; ++i)
        world.Frame(0);
    EXPECT_NEAR(cursor->AnchoredPosition.x, dotX(1), 0.01f)
        << "settled on level 1: the cursor on its dot (stairs keyed in decimals)";
    EXPECT_FLOAT_EQ(hint->GetComponent<tw::CanvasGroup>()->Alpha, 1.0f) << "centred, on the row";
    EXPECT_GT(markers[0]->Dots[1]->GetNode()->LocalScale().x, markers[0]->Dots[0]->GetNode()->LocalScale().x);

    // Half way between two levels the hint has faded out and the cursor is between the dots.
    carousel->OnPointerDown({});
    tw::UiPointerEvent drag;
    drag.position = {-1.0f, 0.0f};
    carousel->OnDrag(drag);
    // Grooves are spread evenly over 0..1, so this is midway between levels 1 and 2; with three
    // levels it is 0.75, between 0.5 and 1. The pointer has not been released, so the next frame
    // runs with the drag still in progress.
    carousel->Needle = 1.5f / static_cast<float>(levels - 1);
    world.Frame(0);
    EXPECT_FLOAT_EQ(hint->GetComponent<tw::CanvasGroup>()->Alpha, 0.0f);
    EXPECT_GT(cursor->AnchoredPosition.x, dotX(1));
    EXPECT_LT(cursor->AnchoredPosition.x, dotX(2));
}

}  // namespace
