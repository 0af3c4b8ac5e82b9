/*
 * Checks that components which tint an image or a text take over the colour held by a
 * GradientManager when the world runs a frame, and that one with no gradient set leaves its
 * graphic alone. One manager feeds an image and a text in separate nodes. The colour is set by
 * hand on the manager, so a frame has to run before each check for it to reach them.
 */
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "theming/GradientManager.h"
#include "ui/LerpImageColor.h"
#include "ui/LerpTextColor.h"

namespace {

TEST(LerpColor, ImagesAndTextsTakeTheMenuColourEveryFrameAndKeepTheirOwnWithoutAGradient) {
    tw::World world;
    tw::Scene& scene = world.CreateScene("s");
    auto* gradient = scene.CreateRoot("Gradient")->AddComponent<GradientManager>();
    gradient->LerpedColor = tw::Color(1.0f, 0.5f, 0.0f, 0.8f);  // no carousel: the colour holds

    tw::Node* imageNode = scene.CreateRoot("Image");
    auto* image = imageNode->AddComponent<tw::Image>();
    imageNode->AddComponent<LerpImageColor>()->Gradient = tw::Ref<GradientManager>(gradient);
    tw::Node* textNode = scene.CreateRoot("Text");
    auto* text = textNode->AddComponent<tw::Text>();
    textNode->AddComponent<LerpTextColor>()->Gradient = tw::Ref<GradientManager>(gradient);
    tw::Node* loneNode = scene.CreateRoot("Lone");
    auto* lone = loneNode->AddComponent<tw::Image>();
    lone->Color = {0.1f, 0.2f, 0.3f, 1.0f};
    loneNode->AddComponent<LerpImageColor>();

    world.Frame(0.016);
    EXPECT_EQ(image->Color, glm::vec4(1.0f, 0.5f, 0.0f, 0.8f));
    EXPECT_EQ(text->Color, glm::vec4(1.0f, 0.5f, 0.0f, 0.8f));
    EXPECT_EQ(lone->Color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)) << "no gradient, no change";

    // The three-argument colour has alpha 1, so this step also shows alpha being replaced, from
    // 0.8 to 1.
    gradient->LerpedColor = tw::Color(0.0f, 0.0f, 1.0f);
    world.Frame(0.016);
    EXPECT_EQ(text->Color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "followed every frame";
}

}  // namespace
