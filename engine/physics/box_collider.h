// A box collider: `size` along the object's local axes, centred on `center`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    const Vec3& size() const { return size_; }
    // Negative components count by their magnitude.
    void SetSize(const Vec3& size);

  private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override { return center_; }
    float Volume(const Vec3& scale) const override;

    Vec3 center_{0.f};
    Vec3 size_{1.f};
};

}  // namespace engine
