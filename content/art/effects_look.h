// Particle effects by the names the game's content uses, set up on a
// ParticleSystemComponent: "coin_sparkle", "coin_burst", "key_glow", "key_burst",
// "blast", "confetti", "smoke" and "dust". A name ending in "_burst" that is not listed
// gets the coin burst, one ending in "_sparkle" or "_glow" the coin sparkle.
//
// Idle effects loop and start when enabled; bursts wait for Play().
//
//   auto& ps = object.AddComponent<engine::ParticleSystemComponent>();
//   ApplyEffectPreset(ps, "coin_burst");
#pragma once

#include <string_view>

#include "engine/render/fwd.h"

namespace Zorvan::Content::Art {

// Returns false (and leaves the system as it is) for a name it does not know.
bool ApplyEffectPreset(engine::ParticleSystemComponent& system, std::string_view name);

}  // namespace Zorvan::Content::Art
