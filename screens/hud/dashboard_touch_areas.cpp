#include "screens/hud/dashboard_touch_areas.h"

#include <algorithm>
#include <cmath>

namespace Zorvan {

bool FitTouchAreasToDashboard(float wheelX, float leverX, float screenWidth, engine::RectTransform& steering,
                              engine::RectTransform& lever) {
    if (screenWidth <= 0.f || !(leverX > wheelX)) {
        return false;  // the dashboard is not in front of the camera
    }
    constexpr float kMinShare = 0.2f;  // each area keeps at least this much of the width
    const float split = std::clamp((wheelX + leverX) * 0.5f / screenWidth, kMinShare, 1.f - kMinShare);
    if (std::abs(steering.anchorMax().x - split) < 1e-3f && std::abs(lever.anchorMin().x - split) < 1e-3f) {
        return false;
    }
    const engine::Vec2 min = steering.anchorMin();
    const engine::Vec2 max{split, steering.anchorMax().y};
    steering.SetAnchors(min, max);
    steering.SetPivot({(0.5f - min.x) / (max.x - min.x), steering.pivot().y});
    lever.SetAnchors({split, lever.anchorMin().y}, lever.anchorMax());
    return true;
}

}  // namespace Zorvan
