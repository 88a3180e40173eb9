// The finisher marker of a level. The finisher's motion and presentation are the level's
// content; the level's StartFinisher() switches the state and the camera.
#pragma once

#include "engine/core/component.h"

namespace Zorvan {

class Finisher : public engine::Component {
  public:
    virtual void StartFinisher() {}
};

}  // namespace Zorvan
