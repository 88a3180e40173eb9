/*
 * Checks that two fingers dragging at the same time each reach their own slide area, through the
 * canvas and its event system. The fixture builds two transparent images side by side, each with a
 * CanvasSlideArea. The test queues one drag per area, then steps the world frame by frame and
 * reads the touch state the areas report, up to the release.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "ui/kit/canvas_slide_area.h"

namespace Zorvan::InputControllers {
namespace {

// Two areas side by side at the bottom of the screen, like the wheel and the lever.
struct TwoAreas : ::testing::Test {
    engine::World world;
    CanvasSlideArea* left = nullptr;
    CanvasSlideArea* right = nullptr;
    engine::RectTransform* leftRect = nullptr;
    engine::RectTransform* rightRect = nullptr;

    void SetUp() override {
        world.Get<engine::Input>().SetScreenSize({540, 960});
        engine::Canvas& canvas = engine::CreateCanvas(world, "Hud");
        auto& root = *canvas.object().GetComponent<engine::RectTransform>();
        // With zero offsets the rectangle is exactly its anchor range: on a 540 by 960 screen the
        // left area covers x 0 to 270 and y 0 to 288.
        const auto make = [&](const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
            engine::UiImage& image = engine::CreateImage(root, name, {}, engine::Color::Clear());
            auto& rt = *image.object().GetComponent<engine::RectTransform>();
            rt.SetAnchors(anchorMin, anchorMax);
            rt.SetOffsetMin({0.f, 0.f});
            rt.SetOffsetMax({0.f, 0.f});
            return std::pair{&image.object().AddComponent<CanvasSlideArea>(), &rt};
        };
        std::tie(left, leftRect) = make("Wheel", {0.f, 0.f}, {0.5f, 0.3f});
        std::tie(right, rightRect) = make("Lever", {0.5f, 0.f}, {1.f, 0.3f});
        world.RunFrame(1.f / 60.f);
    }
};

TEST_F(TwoAreas, TwoFingersDriveTheirOwnAreasThroughTheEventSystem) {
    // Both drags are queued before any frame runs, so they overlap in time; the last argument
    // keeps the fingers apart.
    const int frames = engine::DragAcross(*leftRect, {0.2f, 0.5f}, {0.8f, 0.5f}, 6, 0);
    engine::DragAcross(*rightRect, {0.5f, 0.2f}, {0.5f, 0.9f}, 6, 1);
    bool leftMoved = false;
    bool rightTouched = false;
    float furthestRatio = -1.f;
    // The loop stops one frame early and the touch is sampled inside it, because the state is
    // checked for release after the two frames that follow.
    for (int i = 0; i < frames - 1; ++i) {
        world.RunFrame(1.f / 60.f);
        leftMoved |= left->area().moved();
        rightTouched |= right->area().isTouched();
        furthestRatio = std::max(furthestRatio, left->area().touchPosRatio().x);
        if (i == 2) {
            // A count of one on each side means neither area also picked up the other's finger.
            EXPECT_EQ(left->area().touchCount(), 1);
            EXPECT_EQ(right->area().touchCount(), 1);
        }
    }
    EXPECT_TRUE(leftMoved) << "the horizontal drag reached the left area";
    EXPECT_TRUE(rightTouched);
    world.RunFrame(1.f / 60.f);
    world.RunFrame(1.f / 60.f);
    EXPECT_FALSE(left->area().isTouched()) << "released";
    EXPECT_FALSE(right->area().isTouched());
    EXPECT_GT(furthestRatio, 0.f) << "the finger went right of the area's pivot";
}

}  // namespace
}  // namespace Zorvan::InputControllers
