// The materials every look shares, one set per world (world.Get<ArtMaterials>()).
//
// Almost everything is drawn with `lit()`: flat-shaded vertex colours under the sun, so
// a level's props share one material and static batching merges them into a handful of
// draws. The few others exist because they look different, not per object:
//   gold(), keyGlow()      lit with a soft self-glow, so pick-ups read from afar
//   lamp()                 rear lights: lit, "_EmissionColor" black until a car's own copy
//                          of the material turns it red
//   beacon()               police light bar: lit, emission driven per car
//   unlit()                the 3D dashboard: exact colours whatever the sun does
//   shadow()               soft blob shadows: unlit, alpha from the vertex colours
//   skid(), particles(), sparkles()   tyre marks and effects
// `ByName` maps the game's material names ("lit", "car_paint", "glow", "shadow", "invisible").
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/world.h"
#include "engine/render/fwd.h"

namespace Zorvan::Content::Art {

class ArtMaterials final : public engine::WorldService {
  public:
    explicit ArtMaterials(engine::World& world);

    const std::shared_ptr<engine::Material>& lit() const { return lit_; }
    const std::shared_ptr<engine::Material>& gold() const { return gold_; }
    const std::shared_ptr<engine::Material>& keyGlow() const { return keyGlow_; }
    const std::shared_ptr<engine::Material>& lamp() const { return lamp_; }
    const std::shared_ptr<engine::Material>& beacon() const { return beacon_; }
    const std::shared_ptr<engine::Material>& unlit() const { return unlit_; }
    const std::shared_ptr<engine::Material>& shadow() const { return shadow_; }
    const std::shared_ptr<engine::Material>& skid() const { return skid_; }
    const std::shared_ptr<engine::Material>& particles() const { return particles_; }
    const std::shared_ptr<engine::Material>& sparkles() const { return sparkles_; }

    // The material for one of the game's names; null for "invisible"; lit() otherwise.
    std::shared_ptr<engine::Material> ByName(std::string_view name) const;

  private:
    std::shared_ptr<engine::Material> lit_;
    std::shared_ptr<engine::Material> gold_;
    std::shared_ptr<engine::Material> keyGlow_;
    std::shared_ptr<engine::Material> lamp_;
    std::shared_ptr<engine::Material> beacon_;
    std::shared_ptr<engine::Material> unlit_;
    std::shared_ptr<engine::Material> shadow_;
    std::shared_ptr<engine::Material> skid_;
    std::shared_ptr<engine::Material> particles_;
    std::shared_ptr<engine::Material> sparkles_;
};

}  // namespace Zorvan::Content::Art
