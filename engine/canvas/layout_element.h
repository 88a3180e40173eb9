// LayoutElement: overrides the sizes a node reports to its parent's layout group.
//
// Values below 0 leave the node's own answer (from its text, image or layout group);
// others replace it. ignoreLayout takes the node out of its parent's layout entirely.
//
//   auto& e = button.object().AddComponent<LayoutElement>();
//   e.preferredHeight = 140.f;
//   e.flexibleWidth = 1.f;     // takes a share of the leftover width
#pragma once

#include "engine/core/component.h"

namespace engine {

class LayoutElement final : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.f;
    float minHeight = -1.f;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;
};

}  // namespace engine
