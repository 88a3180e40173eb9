/*
 * Keeps the local pose as the source and derives the world pose from it on demand. Local setters
 * store a value and go through Changed, which counts the edit and marks the subtree stale; world
 * setters first convert into the parent's space and then use the local setters. Readers that need
 * the cache call RefreshWorld, which rebuilds stale ancestors before this transform. The hierarchy
 * itself lives in Object, so parent and child calls are forwarded there.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = object_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    object_->SetParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const {
    return object_->childCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return object_->child(index).transform();
}

void Transform::Changed() {
    ++changeCount_;
    object_->world().CountEdit();
    InvalidateWorld();
}

void Transform::InvalidateWorld() {
    if (worldStale_) {
        return;
    }
    // Set before the observers are told, so a world pose read from the callback is rebuilt instead
    // of coming from the old cache.
    worldStale_ = true;
    if (observers_) {
        for (TransformObserver* o : *observers_) {
            o->TransformStale(*this);
        }
    }
    for (std::size_t i = 0, n = object_->childCount(); i < n; ++i) {
        object_->child(i).transform().InvalidateWorld();
    }
}

void Transform::AddObserver(TransformObserver& observer) {
    if (!observers_) {
        observers_ = std::make_unique<std::vector<TransformObserver*>>();
    }
    observers_->push_back(&observer);
}

void Transform::RemoveObserver(TransformObserver& observer) {
    if (observers_) {
        std::erase(*observers_, &observer);
    }
}

void Transform::RefreshWorld() const {
    if (!worldStale_) {
        return;
    }
    // The parent is refreshed first, which also keeps the rule that a fresh transform has no stale
    // ancestor; InvalidateWorld's early return depends on it.
    if (const Transform* p = parent()) {
        p->RefreshWorld();
        world_ = p->world_ * localMatrix();
        // Normalizing here keeps rounding errors from building up along a deep chain.
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
    } else {
        world_ = localMatrix();
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Changed();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Changed();
}

Vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

// Builds translation * rotation * scale, so a point is scaled first: with position (1,0,0), no
// rotation and scale 2, the point (1,0,0) maps to (3,0,0).
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// Goes through the parent's matrix and leaves this transform's own cache as it is, so reading
// position() alone does not make a stale transform fresh for its observers.
Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    if (parent() == nullptr) {
        return localRotation_;
    }
    RefreshWorld();
    return worldRotation_;
}

Vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}

// Multiplies scales per axis up the chain and ignores rotations: a parent x scale of 2 and a local
// one of 3 give 6.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    const Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

// Solves world = parent * local for local, hence the inverse on the left.
void Transform::SetRotation(const Quat& q) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(FromEuler(degrees));
}

// The two calls may run in either order, since position depends on the parent alone; changeCount
// rises by two.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::forward() const {
    return rotation() * kForward;
}
Vec3 Transform::right() const {
    return rotation() * kRight;
}
Vec3 Transform::up() const {
    return rotation() * kUp;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.f));
}

// Applies rotation without scale or translation, so the length of d is kept.
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// A Self delta is turned by the world rotation but not scaled: one unit stays one world unit even
// under a parent of scale 2.
void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = FromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's axes.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

}  // namespace engine
