// A trail behind a moving point (a tyre mark). The game only switches `emitting`; the
// rendering layer keeps the ribbon and its look.
#pragma once

#include "engine/core/component.h"

namespace Zorvan {

class TrailEmitter : public engine::Component {
  public:
    bool emitting = true;
};

}  // namespace Zorvan
