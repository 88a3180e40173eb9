// The position, rotation and scale of an object, relative to its parent.
//
// World values are derived from the chain of parents and cached: a change of local
// values marks this transform and everything below it stale, and the next read
// rebuilds only the stale part of the chain. Setters of world values convert into the
// parent's space. Rotations compose as
// world = parent * local; scale is applied before rotation (no skew support).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/math/types.h"

namespace engine {

enum class Space { Self, World };

// Told when a transform's cached world pose goes stale: a change of its own local values
// or of an ancestor's, or a new parent. It is told once per change from fresh to stale,
// so an observer that wants every later change reads the world pose again
// (localToWorldMatrix) once it has handled one. It must not change transforms.
class TransformObserver {
  public:
    virtual void TransformStale(const Transform& t) = 0;

  protected:
    ~TransformObserver() = default;
};

class Transform {
  public:
    explicit Transform(Object& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }
    Transform* parent() const;
    // Reparents the object; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

    // Increases on every change of this transform's local values; lets systems
    // that mirror poses (physics, renderers) notice a teleport.
    std::uint64_t changeCount() const { return changeCount_; }

    // Marks the cached world values of this transform and its descendants stale (the
    // object system calls it when the parent changes).
    void InvalidateWorld();

    // Observers are not owned; each removes itself before it or this transform goes.
    void AddObserver(TransformObserver& observer);
    void RemoveObserver(TransformObserver& observer);

  private:
    void Changed();
    void RefreshWorld() const;

    Object* object_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    std::uint64_t changeCount_ = 0;
    // Cache of the world pose. A stale transform has only stale descendants, so
    // invalidation stops at the first one that is already stale.
    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable bool worldStale_ = true;
    std::unique_ptr<std::vector<TransformObserver*>> observers_;  // made by the first observer
};

}  // namespace engine
