// Forward declarations of the engine core, for headers that only name these types.
#pragma once

namespace engine {
class Object;
class Component;
class Transform;
class Scene;
class World;
class Routine;
class RoutineScheduler;
class Random;
struct Time;
struct Template;
template <class T>
class Ref;
// Declared by the physics module; the core only passes them to contact hooks.
class Collider;
struct Collision;
}  // namespace engine
