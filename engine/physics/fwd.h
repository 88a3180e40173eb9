// Forward declarations of the physics module, for headers that only name its types.
// None of the physics headers include Bullet; only the module's sources do.
#pragma once

namespace engine {
class PhysicsWorld;
class Rigidbody;
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class CollisionMesh;
struct Collision;
struct ContactPoint;
struct RaycastHit;
struct LayerMask;
struct PhysicMaterial;
enum class ForceMode;
enum class QueryTriggers;
enum class RigidbodyConstraints : unsigned;
}  // namespace engine
