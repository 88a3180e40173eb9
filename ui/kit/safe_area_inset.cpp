#include "ui/kit/safe_area_inset.h"

#include <algorithm>

#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace Zorvan::UI {

void SafeAreaInset::Apply() {
    engine::RectTransform* rt = GetComponent<engine::RectTransform>();
    const engine::RectTransform* parent = rt != nullptr ? rt->parentRect() : nullptr;
    if (parent == nullptr) {
        return;
    }
    const engine::Vec2 size = parent->size();
    if (size.x <= 0.f || size.y <= 0.f) {
        return;
    }
    // Where the platform says what the system covers, that is what is kept clear.
    if (const engine::SafeArea& reported = world().Get<engine::Platform>().safeArea; reported.known) {
        rt->StretchToParent(engine::Vec4(reported.left * size.x, reported.bottom * size.y,
                                         reported.right * size.x, reported.top * size.y));
        return;
    }
    // Extra height over a 9:16 screen of the same width, as a share of that screen's height:
    // 0 at 9:16, about 0.22 at 9:19.5; the full inset from 9:19 on.
    const float extra = std::clamp((size.y / size.x - 16.f / 9.f) / (19.f / 9.f - 16.f / 9.f), 0.f, 1.f);
    rt->StretchToParent(engine::Vec4(0.f, m_bottomInset * extra, 0.f, m_topInset * extra));
}

}  // namespace Zorvan::UI
