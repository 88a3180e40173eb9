// Rotation conventions.
//
// A positive angle about an axis follows the left-hand rule: about +Y it turns +Z
// towards +X (a right turn seen from above), about +Z it turns +X towards +Y, about
// +X it turns +Y towards +Z. Numerically this is the ordinary quaternion algebra of
// GLM; only the reading of the axes is left-handed.
//
// Euler angles (x = pitch, y = yaw, z = roll, degrees) are applied roll first, then
// pitch, then yaw: q = yaw * pitch * roll. Reading them back gives each in [0, 360).
#pragma once

#include "engine/math/types.h"

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis);
Quat FromEuler(const Vec3& degrees);
inline Quat FromEuler(float x, float y, float z) {
    return FromEuler(Vec3(x, y, z));
}
Vec3 ToEuler(const Quat& q);

// The rotation that turns +Z to `forward` and +Y as close as possible to `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

// Rotates from `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace engine
