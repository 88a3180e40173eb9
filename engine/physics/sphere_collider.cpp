/*
 * Derives both the Bullet sphere and its volume from one scaled radius, so the two agree.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/simulation.h"

namespace engine {

namespace {
// Keeps a zero radius or scale from yielding a sphere of no size.
constexpr float kMinRadius = 1.0e-4f;
}

void SphereCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vec3& scale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return std::max(radius_ * std::max({scale.x, scale.y, scale.z}), kMinRadius);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(const Vec3& scale) const {
    const float r = ScaledRadius(scale);
    return 4.f / 3.f * SIMD_PI * r * r * r;
}

}  // namespace engine
