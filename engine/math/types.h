// Vector, matrix and quaternion types used throughout the engine and the game.
//
// The engine's coordinates are left-handed: +X right, +Y up, +Z forward, in metres;
// angles at the API are in degrees. See rotation.h for the rotation conventions.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};

inline Quat IdentityQuat() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

}  // namespace engine
