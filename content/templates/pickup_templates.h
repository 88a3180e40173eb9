// Coins and keys: a trigger volume on the Triggers layer, the collectible component, the
// model (m_renderer) and an idle sparkle (m_loopPS) with a pickup burst (m_collisionPS).
// The root is the pickup's centre, about a car's height above the road.
#pragma once

#include "engine/core/object.h"

namespace Zorvan::Content {

void BuildCoin(engine::Object& root);
void BuildKey(engine::Object& root);

}  // namespace Zorvan::Content
