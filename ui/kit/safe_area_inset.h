// SafeAreaInset: keeps a screen's content clear of a phone's notch and rounded corners.
//
// Put it on a node stretched over its screen; each frame it insets the node's top and
// bottom when the canvas is taller than 9:16 (every phone with a notch is), by up to
// m_topInset and m_bottomInset reference units, growing with the extra height so a
// 9:16 screen loses nothing. The sides are left alone: portrait phones keep them clear.
#pragma once

#include "engine/core/component.h"

namespace Zorvan::UI {

class SafeAreaInset : public engine::Component {
  public:
    float m_topInset = 90.f;
    float m_bottomInset = 50.f;

    void OnCreate() override { Apply(); }
    void OnLateFrame() override { Apply(); }

  private:
    void Apply();
};

}  // namespace Zorvan::UI
