/*
 * Moves a rectangle towards the position at m_currentIndex. One routine serves all glides: SetPos
 * only changes the index while it runs, and LerpCR reads the index anew each frame, so it turns to
 * the new target in mid-glide.
 */
#include "ui/currency/rect_transform_positions_lerp.h"

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

engine::RectTransform& RectTransformPositionsLerp::rect() {
    if (!m_rect) {
        m_rect = &engine::RequireRectTransform(object());
    }
    return *m_rect;
}

void RectTransformPositionsLerp::SetPos(int index, bool instant) {
    if (instant) {
        StopAllRoutines();
        m_isInLerp = false;
        m_currentOffset = 999.f;
        m_currentIndex = index;
        rect().SetAnchoredPosition(m_poses.at(static_cast<std::size_t>(index)));
        return;
    }
    if (index == m_currentIndex || !object().activeInHierarchy()) {
        return;
    }
    // A large offset lets the loop's test pass until the real distance is measured.
    m_currentOffset = 999.f;
    m_currentIndex = index;
    if (!m_isInLerp && isActiveAndEnabled()) {
        StartRoutine(LerpCR());
    }
}

engine::Routine RectTransformPositionsLerp::LerpCR() {
    m_isInLerp = true;
    while (m_currentOffset > m_minOffsetToValidate) {
        const engine::Vec2 target = m_poses.at(static_cast<std::size_t>(m_currentIndex));
        const engine::Vec2 position = rect().anchoredPosition();
        m_currentOffset = glm::distance(position, target);
        // With m_damp 3 and a 0.02 s frame, 0.06 of the gap is covered: 100 becomes 94. The clamp
        // stops a long frame from overshooting.
        const float t = engine::Clamp01(m_damp * time().frameDeltaTime);
        rect().SetAnchoredPosition(position + (target - position) * t);
        co_await engine::NextFrame();
    }
    rect().SetAnchoredPosition(m_poses.at(static_cast<std::size_t>(m_currentIndex)));
    m_isInLerp = false;
}

void RectTransformPositionsLerp::OnDisable() {
    if (m_isInLerp) {
        m_isInLerp = false;
        rect().SetAnchoredPosition(m_poses.at(static_cast<std::size_t>(m_currentIndex)));
    }
}
