/*
 * Turns a centre and size into a Bullet box. Each setter stores its value and calls ShapeChanged,
 * so CreateShape later builds from the stored values.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/simulation.h"

namespace engine {

namespace {
constexpr float kMinHalfExtent = 1.0e-4f;
}

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    // Bullet takes half extents; the floor keeps a zero size or scale from giving a box without
    // thickness.
    const Vec3 half = glm::max(0.5f * size_ * scale, Vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Bullet keeps its collision margin inside the box; a thin box needs a thinner one.
    const float thinnest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(box->getMargin(), 0.5f * thinnest));
    return box;
}

float BoxCollider::Volume(const Vec3& scale) const {
    const Vec3 s = size_ * scale;
    return s.x * s.y * s.z;
}

}  // namespace engine
