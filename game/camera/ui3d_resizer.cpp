/*
 * Runs the fit as a coroutine of capped loops, each measuring a marker's screen position, taking
 * one step on the transform and yielding a frame. Scale is settled first because scaling can shift
 * the lower marker too. A missing camera or marker ends the loop that meets it, so the routine
 * still reaches its end.
 */
#include "game/camera/ui3d_resizer.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"

namespace Zorvan {

namespace {
constexpr float kScaleStep = 0.01f;
constexpr float kMoveStep = 0.05f;
}  // namespace

void UI3DResizer::OnStart() {
    StartRoutine(FitCR());
}

engine::Routine UI3DResizer::FitCR() {
    // Set before the wait, so fitting() is already true during the delay.
    fitting_ = true;
    co_await engine::WaitRealtime(1.f);
    engine::Transform& t = transform();
    // The main camera is looked up at every step: a level change may replace it.
    auto screenOf = [this](const engine::Ref<engine::Object>& point, engine::Vec3& out) {
        engine::CameraComponent* camera = engine::CameraComponent::main(world());
        if (camera == nullptr || !point) {
            return false;
        }
        out = camera->WorldToScreenPoint(point->transform().position());
        return true;
    };
    auto scaleBy = [&t](float delta) {
        const float s = t.localScale().x + delta;
        t.SetLocalScale(engine::Vec3(s));
    };
    auto moveBy = [&t](float dy) { t.SetLocalPosition(t.localPosition() + engine::Vec3(0.f, dy, 0.f)); };

    engine::Vec3 p;
    for (int i = 0; i < kMaxSteps && screenOf(m_leftPoint, p) && p.x < 0.f; ++i) {
        scaleBy(-kScaleStep);
        co_await engine::NextFrame();
    }
    // Growing follows shrinking so that the marker ends on or past the edge: if a step moves it 2
    // pixels, -3 shrinks through -1 to 1, then one growth step gives -1.
    for (int i = 0; i < kMaxSteps && screenOf(m_leftPoint, p) && p.x > 0.f; ++i) {
        scaleBy(kScaleStep);
        co_await engine::NextFrame();
    }
    if (screenOf(m_downPoint, p) && p.y < 0.f) {
        for (int i = 0; i < kMaxSteps && screenOf(m_downPoint, p) && p.y < 0.f; ++i) {
            moveBy(kMoveStep);
            co_await engine::NextFrame();
        }
    }
    for (int i = 0; i < kMaxSteps && screenOf(m_downPoint, p) && p.y > 0.f; ++i) {
        moveBy(-kMoveStep);
        co_await engine::NextFrame();
    }
    fitting_ = false;
}

}  // namespace Zorvan
