// A trail behind a scene object: the low-level Trail fed with the object's world
// position once a frame (OnLateFrame, scaled time), drawn as a ribbon.
//
// `SetEmitting(false)` lets the ribbon fade away; switching it back on starts a new
// ribbon (trail.h). Without a material it draws with the built-in "Trail" shader.
// View-aligned ribbons face the main camera.
//
//   auto& skid = wheel.AddComponent<TrailRenderer>();
//   skid.settings().alignment = TrailAlignment::Flat;
//   skid.SetEmitting(drifting && grounded);
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/fwd.h"
#include "engine/render/trail.h"

namespace engine {

class TrailRenderer : public Component {
  public:
    std::shared_ptr<const Material> material;  // null: the built-in "Trail"
    int sortingOrder = 0;

    Trail& trail() { return trail_; }
    const Trail& trail() const { return trail_; }
    TrailSettings& settings() { return trail_.settings(); }

    bool emitting() const { return trail_.emitting(); }
    void SetEmitting(bool on) { trail_.SetEmitting(on); }
    void Clear() { trail_.clear(); }

    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

  private:
    Trail trail_;
};

}  // namespace engine
