// Every screen holds on phones of other shapes and in a resized window: the widgets a
// person can press are wholly on screen and none covers another.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/model/model_catalog.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_system.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/objects/collectible_key.h"
#include "game/vehicle/player_controller.h"
#include "game/view/model_renderer.h"
#include "tests/screens/screens_fixture.h"

namespace Zorvan::Content::test {
namespace {

// A screen rectangle in pixels, x0 and y0 holding the smaller coordinates. The checks below
// compare sides directly, so a box built with swapped sides would give wrong answers.
struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(const engine::RectTransform& rt) {
    // Starting from the first corner and widening with all of them works in whatever order the
    // corners come, and gives the enclosing upright box if the widget is turned.
    const auto c = rt.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const engine::Vec2& p : c) {
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

bool Overlap(const Box& a, const Box& b) {
    // Half a pixel of slack keeps neighbours that merely touch from counting as covering each
    // other. With a ending at x 100, a box starting at 99.5 passes, while one starting at 99
    // overlaps if the heights also meet.
    return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}

// The pressable widgets under `screen` that are on, and the named parts that must show.
void ExpectFits(engine::Object& screen, engine::IVec2 size, const std::vector<std::string>& parts) {
    std::vector<std::pair<std::string, Box>> boxes;
    // An explicit stack walks the whole tree below the screen, the screen's own object included.
    // The visiting order does not matter, because the checks run only after all boxes are
    // gathered.
    std::vector<engine::Object*> stack{&screen};
    while (!stack.empty()) {
        engine::Object* o = stack.back();
        stack.pop_back();
        // Leaving here also skips the children, so nothing below a switched-off object is
        // measured.
        if (!o->activeInHierarchy()) {
            continue;
        }
        // A listed part gets a box even when it is no button, and is then held to the same bounds
        // and overlap checks. So list only parts that enclose no active button and no other listed
        // part, or the overlap check fails.
        const bool listed = std::find(parts.begin(), parts.end(), o->name()) != parts.end();
        if (o->GetComponent<engine::Button>() != nullptr || listed) {
            boxes.emplace_back(o->name(), BoxOf(engine::RequireRectTransform(*o)));
        }
        for (std::size_t i = 0; i < o->childCount(); ++i) {
            stack.push_back(&o->child(i));
        }
    }
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    for (const std::string& part : parts) {
        // A part that is missing or switched off never got a box, so it is reported here rather
        // than silently left unchecked.
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == part; }))
            << part << " is on at " << at;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i].second;
        // The same half pixel of slack at the edges: on a screen 540 wide, a right side at 540.5
        // passes and one at 541 fails.
        EXPECT_TRUE(b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= size.x + 0.5f && b.y1 <= size.y + 0.5f)
            << boxes[i].first << " leaves the screen at " << at;
        // Starting after i compares each pair once and never a box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(b, boxes[j].second))
                << boxes[i].first << " covers " << boxes[j].first << " at " << at;
        }
    }
}

void Resize(ScreensWorld& w, engine::IVec2 size) {
    // Input, canvas and renderer all get the same size before a frame runs, so no frame is laid
    // out for one size and touched or drawn for another. The two frames then let the layout follow
    // before anything is measured.
    w.world->Get<engine::Input>().SetScreenSize(size);
    w.world->Get<engine::CanvasSystem>().SetScreenSize(size);
    w.world->Get<engine::RenderSystem>().SetScreenSize(size);
    w.Frames(2);
}

// Tall phones from 9:16 to 9:21, a 3:4 tablet shape and a landscape window. The first two share a
// shape and differ only in pixel count.
const std::vector<engine::IVec2> kScreens = {
    {540, 960}, {1080, 1920}, {1080, 2340}, {1080, 2520}, {1440, 1920}, {960, 540},
};

TEST(Fitting, TheHomeScreenHoldsAtEveryShape) {
    ScreensWorld w;
    for (const engine::IVec2 size : kScreens) {
        // One world goes through all the sizes, so each step is also a live resize from the shape
        // before it.
        Resize(w, size);
        ExpectFits(w.ui().GetPanel<MainPanel>().object(), size,
                   {"PlayBtn", "PlayerContainer", "LevelProgression", "KeySlot0", "KeySlot2"});
    }
}

TEST(Fitting, TheHudHoldsAtEveryShape) {
    ScreensWorld w;
    w.Play();
    CollectibleKey::onKeyCollected.Invoke();  // the key display slides in
    // The wait comes before the loop, so the key display is measured at rest and not on its way
    // in. It must still be showing through the later sizes, since "Keys" is a listed part.
    w.Seconds(1.f);
    for (const engine::IVec2 size : kScreens) {
        Resize(w, size);
        ExpectFits(w.ui().GetPanel<GamePanel>().object(), size,
                   {"HomeBtn", "LevelText", "CoinCounter", "Keys", "VsPlayerInfo", "CircularFeverGauge"});
    }
}

// The screen box of everything `part` draws: the corners of its models' parts, seen by the
// main camera.
Box DrawnBox(ScreensWorld& w, const engine::Object& part) {
    const engine::CameraComponent& camera = *engine::CameraComponent::main(*w.world);
    const ModelCatalog& models = w.world->Get<ModelCatalog>();
    // The box starts inside out, so the first projected corner sets all four sides and later ones
    // can only widen it.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const ModelRenderer* r : part.GetComponentsInChildren<ModelRenderer>(true)) {
        const ModelShape* shape = models.Find(r->mesh);
        if (shape == nullptr) {
            continue;
        }
        for (const ShapePart& p : shape->parts) {
            const engine::Quat turn = engine::FromEuler(p.rotation);
            for (int corner = 0; corner < 8; ++corner) {
                // The three low bits of the corner number pick the side on each axis. Corner 5,
                // binary 101, gives (0.5, -0.5, 0.5).
                const engine::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                        (corner & 4) ? 0.5f : -0.5f);
                // The corner is scaled by the part's size, then turned, then moved to the part's
                // place; another order would skew or misplace it. For a size of (2, 1, 4), corner
                // 5 lies at (1, -0.5, 2) before the turn.
                const engine::Vec3 local = p.position + turn * (sign * p.size);
                const engine::Vec3 s = camera.WorldToScreenPoint(r->transform().TransformPoint(local));
                b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
            }
        }
    }
    return b;
}

// Sharing an edge counts as inside, and half a pixel beyond it is still accepted, as in
// ExpectFits.
bool Inside(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 - 0.5f && inner.y0 >= outer.y0 - 0.5f && inner.x1 <= outer.x1 + 0.5f &&
           inner.y1 <= outer.y1 + 0.5f;
}

TEST(Fitting, TheWholeDashboardIsOnScreenAndUnderTheTouchAreaOfEachControlAtEveryShape) {
    ScreensWorld w;
    w.Play();
    const Level& level = *w.game().level();
    level.m_player->SetTargetSpeedRatio(0.f);  // the car waits while the screen changes shape
    const InputControllers::InputManager& input = *InputControllers::InputManager::singleton();
    // These are the same five shapes as in kScreens, with fewer pixels for the taller ones and the
    // 3:4 one.
    for (const engine::IVec2 size :
         {engine::IVec2{540, 960}, engine::IVec2{540, 1170}, engine::IVec2{540, 1260},
          engine::IVec2{720, 960}, engine::IVec2{960, 540}}) {
        Resize(w, size);
        w.Seconds(4.f);  // the cameras and the dashboard have refitted
        const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
        const Box screen{0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)};
        // The drawn parts are measured anew for each size, because the cameras move them on the
        // screen. The touch areas below are canvas widgets laid out separately, which is why the
        // two can drift apart and are compared.
        const Box wheel = DrawnBox(w, *level.wheelTransform);
        const Box lever = DrawnBox(w, *level.leverTransform);
        const Box speedometer = DrawnBox(w, *level.speedArrowTransform);
        EXPECT_TRUE(Inside(wheel, screen)) << "the wheel at " << at << ": " << wheel.x0 << " " << wheel.y0;
        EXPECT_TRUE(Inside(lever, screen)) << "the lever at " << at << ": " << lever.x1 << " " << lever.y0;
        EXPECT_TRUE(Inside(speedometer, screen)) << "the speedometer at " << at;
        const Box steeringArea = BoxOf(engine::RequireRectTransform(input.m_slideArea->object()));
        const Box leverArea = BoxOf(engine::RequireRectTransform(input.m_leverArea->object()));
        EXPECT_TRUE(Inside(wheel, steeringArea))
            << "the wheel under its touch area at " << at << ": wheel " << wheel.x1 << "," << wheel.y1
            << " area " << steeringArea.x1 << "," << steeringArea.y1;
        EXPECT_TRUE(Inside(lever, leverArea))
            << "the lever under its touch area at " << at << ": lever " << lever.x0 << "," << lever.y1
            << " area " << leverArea.x0 << "," << leverArea.y1;
        // The limit follows the shorter side, so it means the same in portrait and landscape: 108
        // pixels at 540x960 and at 960x540, 144 at 720x960.
        EXPECT_GT(wheel.x1 - wheel.x0, 0.2f * static_cast<float>(std::min(size.x, size.y)))
            << "a wheel a thumb can circle at " << at;
    }
}

}  // namespace
}  // namespace Zorvan::Content::test
