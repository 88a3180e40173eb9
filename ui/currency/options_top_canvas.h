// OptionsTopCanvas: the options bar, an overlay that glides in (position 1) when shown
// and out (position 0) when hidden. Fields the template sets: m_posLerp, m_noAdsButton.
#pragma once

#include "engine/core/ref.h"
#include "ui/currency/rect_transform_positions_lerp.h"
#include "ui/top_canvas.h"

namespace Zorvan {

class OptionsTopCanvas : public UI::AUITopCanvas {
  public:
    engine::Ref<engine::Object> m_noAdsButton;
    engine::Ref<RectTransformPositionsLerp> m_posLerp;

    void SetVisible(bool visible) override {
        UI::AUITopCanvas::SetVisible(visible);
        if (RectTransformPositionsLerp* lerp = m_posLerp.get()) {
            lerp->SetPos(visible ? 1 : 0, false);
        }
    }
};

}  // namespace Zorvan
