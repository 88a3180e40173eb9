/*
 * Keeps a row of page dots: the manager grows its set of dots to the page count, hides the extras
 * and tells each dot whether it is current, and the dot scales its inner node between 0 and 1.
 */
#include "screens/menu/page_point_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan {

void PagePoint::SetIsCurrent(bool current) {
    m_isCurrent = current;
    m_tweener.Pause();
    if (!m_inner) {
        return;
    }
    if (object().activeInHierarchy()) {
        m_tweener.Kill();
        m_tweener = engine::ScaleTo(m_inner->transform(), current ? 1.f : 0.f, 0.5f);
    } else {
        Snap();
    }
}

void PagePoint::OnDisable() {
    m_tweener.Pause();
    // The paused tween could leave the inner node half grown, so it goes straight to its final
    // size.
    Snap();
}

void PagePoint::Snap() {
    if (m_inner) {
        m_inner->transform().SetLocalScale(engine::Vec3(m_isCurrent ? 1.f : 0.f));
    }
}

void PagePointManager::SetPageCount(int count) {
    // Dots are only added: going from 5 pages to 3 hides two, which a later 5 reuses.
    while (static_cast<int>(m_points.size()) < count && m_pointPrefab) {
        engine::Object& dot = world().Instantiate(*m_pointPrefab, &object());
        m_points.emplace_back(dot.GetComponent<PagePoint>());
    }
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i]) {
            m_points[i]->object().SetActive(static_cast<int>(i) < count);
        }
    }
}

void PagePointManager::SetPageIndex(int index) {
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i]) {
            m_points[i]->SetIsCurrent(static_cast<int>(i) == index);
        }
    }
}

}  // namespace Zorvan
