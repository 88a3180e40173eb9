// A sphere collider centred on `center`. Under a non-uniform scale the sphere stays round,
// scaled by the largest scale component.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    float radius() const { return radius_; }
    // A negative radius counts by its magnitude.
    void SetRadius(float radius);

  private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override { return center_; }
    float Volume(const Vec3& scale) const override;
    float ScaledRadius(const Vec3& scale) const;

    Vec3 center_{0.f};
    float radius_ = 0.5f;
};

}  // namespace engine
