/*
 * Fits an object to the screen corner by trial: a routine changes scale or height by one small
 * step, waits a frame, projects the marker points again and decides on the next step. OnFrame
 * starts another fit when the screen size differs from fittedFor_, but not while fitting_ is set,
 * so that two fits do not pull at the same transform.
 */
#include "game/camera/ui3d_resizer.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/vcam/virtual_camera.h"

namespace Zorvan {

namespace {
constexpr float kScaleStep = 0.01f;
constexpr float kMoveStep = 0.05f;
constexpr float kDegToRad = 3.14159265f / 180.f;
}  // namespace

void UI3DResizer::OnStart() {
    started_ = true;
    fit_ = StartRoutine(FitCR(true));
}

void UI3DResizer::OnFrame() {
    if (started_ && !fitting_ && screen() != fittedFor_) {
        fit_ = StartRoutine(FitCR(false));
    }
}

engine::IVec2 UI3DResizer::screen() const {
    return world().Get<engine::RenderSystem>().screenSize();
}

bool UI3DResizer::ScreenOf(const engine::Object& point, engine::Vec3& out) const {
    const engine::Vec3 world = point.transform().position();
    if (const engine::VirtualCamera* view = m_viewCamera.get()) {
        const engine::IVec2 size = screen();
        if (size.x <= 0 || size.y <= 0) {
            return false;
        }
        const engine::Vec3 local = view->transform().InverseTransformPoint(world);
        // A point at or behind the camera plane has no usable projection: dividing by its depth
        // would blow up or mirror the result. Returning false also ends the fitting loop that
        // asked.
        if (local.z <= 1e-4f) {
            return false;
        }
        const float tanHalf = std::tan(view->lens.fieldOfView * 0.5f * kDegToRad);
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        // Example: a 60 degree lens has tanHalf 0.577; on a 1080 x 1920 screen (aspect 0.5625) a
        // point at depth 2 and local x -0.65 gives 0.5 - 0.5 = 0, the left edge.
        out = {(0.5f + 0.5f * local.x / (local.z * tanHalf * aspect)) * static_cast<float>(size.x),
               (0.5f + 0.5f * local.y / (local.z * tanHalf)) * static_cast<float>(size.y), local.z};
        return true;
    }
    // The main camera is looked up at every step: a level change may replace it.
    const engine::CameraComponent* camera = engine::CameraComponent::main(this->world());
    if (camera == nullptr) {
        return false;
    }
    out = camera->WorldToScreenPoint(world);
    return true;
}

engine::Routine UI3DResizer::FitCR(bool waitFirst) {
    fitting_ = true;
    if (waitFirst) {
        co_await engine::WaitRealtime(1.f);
    }
    // Recorded after the wait, so the fit uses the size of that moment. If the screen changes
    // during the loops, this no longer matches and OnFrame refits once they end.
    fittedFor_ = screen();
    engine::Transform& t = transform();
    auto at = [this](const engine::Ref<engine::Object>& point, engine::Vec3& out) {
        return point && ScreenOf(*point, out);
    };
    // Measured from the lowest point, which the fit then brings down to the bottom edge.
    auto tooTall = [&] {
        engine::Vec3 top;
        engine::Vec3 down;
        // Without a top point this is false, and height sets no limit.
        return at(m_topPoint, top) && at(m_downPoint, down) &&
               top.y - down.y > m_maxTopScreenShare * static_cast<float>(fittedFor_.y);
    };
    auto scaleBy = [&t](float delta) {
        const float s = t.localScale().x + delta;
        t.SetLocalScale(engine::Vec3(s));
    };
    auto moveBy = [&t](float dy) { t.SetLocalPosition(t.localPosition() + engine::Vec3(0.f, dy, 0.f)); };

    engine::Vec3 p;
    for (int i = 0; i < kMaxSteps && at(m_leftPoint, p) && (p.x < 0.f || tooTall()); ++i) {
        scaleBy(-kScaleStep);
        co_await engine::NextFrame();
    }
    for (int i = 0; i < kMaxSteps && at(m_leftPoint, p) && p.x > 0.f; ++i) {
        scaleBy(kScaleStep);
        // Checked before the next frame is awaited, so a step that is too tall is undone without
        // being shown.
        if (tooTall()) {
            scaleBy(-kScaleStep);
            break;
        }
        co_await engine::NextFrame();
    }
    if (at(m_leftPoint, p) && p.x < 0.f) {
        scaleBy(-kScaleStep);  // the last step went past the edge: the whole of it stays on screen
    }
    for (int i = 0; i < kMaxSteps && at(m_downPoint, p) && p.y < 0.f; ++i) {
        moveBy(kMoveStep);
        co_await engine::NextFrame();
    }
    // Whichever side the point started on, it now comes down until it reaches or passes the edge;
    // a last step that went past is taken back below.
    for (int i = 0; i < kMaxSteps && at(m_downPoint, p) && p.y > 0.f; ++i) {
        moveBy(-kMoveStep);
        co_await engine::NextFrame();
    }
    if (at(m_downPoint, p) && p.y < 0.f) {
        moveBy(kMoveStep);
    }
    fitting_ = false;
}

}  // namespace Zorvan
