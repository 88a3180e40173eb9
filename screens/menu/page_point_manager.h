// The shop's page dots: one dot per page, the current one filled.
//
//   dots.SetPageCount(3);   // makes dots from the template as needed, shows three
//   dots.SetPageIndex(1);
#pragma once

#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class PagePoint : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::RectTransform> m_inner;

    bool IsCurrent() const { return m_isCurrent; }
    // Records the value; an active dot grows or shrinks its inner node over 0.5 s, an
    // inactive one snaps.
    void SetIsCurrent(bool current);
    void OnDisable() override;

  private:
    void Snap();

    engine::Tween m_tweener;
    bool m_isCurrent = false;
};

class PagePointManager : public engine::Component {
  public:
    engine::TemplateRef m_pointPrefab;
    std::vector<engine::Ref<PagePoint>> m_points;

    void SetPageCount(int count);
    void SetPageIndex(int index);
};

}  // namespace Zorvan
