#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat FromEuler(const Vec3& degrees) {
    const Quat roll = AngleAxis(degrees.z, kForward);
    const Quat pitch = AngleAxis(degrees.x, kRight);
    const Quat yaw = AngleAxis(degrees.y, kUp);
    return glm::normalize(yaw * pitch * roll);
}

Vec3 ToEuler(const Quat& q) {
    // R = Ry * Rx * Rz. With m[col][row]: sin(x) = -m[2][1], yaw from (m[2][0], m[2][2]),
    // roll from (m[0][1], m[1][1]). At the poles roll is folded into yaw.
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y = 0.f;
    float z = 0.f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat(glm::degrees(x), 360.f), Repeat(glm::degrees(y), 360.f), Repeat(glm::degrees(z), 360.f)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) {
        return IdentityQuat();
    }
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right vector perpendicular to f will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    Mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise for tiny angles, unlike acos of a dot.
    const Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float s = glm::length(Vec3(r.x, r.y, r.z));
    return glm::degrees(2.f * std::atan2(s, std::abs(r.w)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= 1e-4f) {
        return to;
    }
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace engine
