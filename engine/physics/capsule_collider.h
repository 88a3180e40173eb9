// A capsule collider: a cylinder with hemispherical ends along one local axis.
//
// `height` is the full length from end to end, caps included; a height below twice the
// radius gives a sphere. The radius scales with the larger of the two scale components
// across the axis, the height with the component along it.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    enum class Direction { X, Y, Z };

    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

  private:
    struct Scaled {
        float radius;
        float cylinder;  // length of the straight part
    };
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override { return center_; }
    float Volume(const Vec3& scale) const override;
    Scaled ScaledSize(const Vec3& scale) const;

    Vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
