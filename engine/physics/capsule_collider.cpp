/*
 * Turns a radius, height and axis into a Bullet capsule. Setters store the value and call
 * ShapeChanged; CreateShape and Volume both go through ScaledSize, so the mass share matches the
 * shape that collides.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/simulation.h"

namespace engine {

namespace {
constexpr float kMinRadius = 1.0e-4f;
}

void CapsuleCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

CapsuleCollider::Scaled CapsuleCollider::ScaledSize(const Vec3& scale) const {
    const int axis = static_cast<int>(direction_);
    const float along = scale[axis];
    // The modulo picks the two axes other than `axis`. With direction Y, radius 0.5, height 2 and
    // scale (1, 3, 2), the radius becomes 0.5 * 2 = 1 and the straight part 2 * 3 - 2 = 4.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = std::max(radius_ * across, kMinRadius);
    return Scaled{radius, std::max(height_ * along - 2.f * radius, 0.f)};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    const Scaled s = ScaledSize(scale);
    switch (direction_) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(s.radius, s.cylinder);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(s.radius, s.cylinder);
        case Direction::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    const Scaled s = ScaledSize(scale);
    // The two caps make one whole sphere, added here to the cylinder with the common factor taken
    // out.
    return SIMD_PI * s.radius * s.radius * (s.cylinder + 4.f / 3.f * s.radius);
}

}  // namespace engine
