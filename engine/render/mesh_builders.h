// Procedural low-poly meshes, built on the CPU as pure functions.
//
// Every shape is flat-shaded: each face owns its vertices and its normal, so lighting
// shows the facets. Sizes are full extents in metres and shapes are centred on the
// origin unless a builder says otherwise. Colours are vertex colours (the lit shader
// multiplies them by the material's "_Color"), so one material can serve many props.
//
//   MeshData crate = meshes::box({1, 1, 1}, kWood);
//   MeshData tyre = meshes::wheel({.radius = 0.35f, .width = 0.25f});
//
// The face helpers at the bottom are what the builders use; content code uses them for
// its own props. They orient each face towards `facing` whatever order the corners come
// in (pass a zero vector to keep the given order).
#pragma once

#include <span>

#include "engine/render/mesh_data.h"

namespace engine::meshes {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Axis-aligned box.
MeshData box(glm::vec3 size, glm::vec4 color = kWhite);

// Box whose edges and corners are rounded with `radius` (clamped to half the smallest
// side) in `segments` facets per quarter circle.
MeshData roundedBox(glm::vec3 size, float radius, int segments = 2, glm::vec4 color = kWhite);

// Cylinder along Y with `sides` facets and flat caps.
MeshData cylinder(float radius, float height, int sides = 12, glm::vec4 color = kWhite);

struct WheelDesc {
    float radius = 0.35f;     // outer tyre radius
    float width = 0.25f;      // along the axle
    float rimRadius = 0.22f;  // radius of the rim inside the tyre wall
    float rimInset = 0.04f;   // how far the rim sits inside the tyre side
    float hubRadius = 0.07f;
    int sides = 14;
    glm::vec4 tyreColor{0.13f, 0.13f, 0.15f, 1.0f};
    glm::vec4 rimColor{0.82f, 0.84f, 0.88f, 1.0f};
    glm::vec4 hubColor{0.45f, 0.47f, 0.52f, 1.0f};
};

// Tyre and rim; the axle is the X axis, so a wheel rolls about X like a car's.
MeshData wheel(const WheelDesc& desc = {});

// Wedge on y = 0 rising along +Z: height 0 at z = -size.z/2, size.y at z = +size.z/2.
MeshData ramp(glm::vec3 size, glm::vec4 color = kWhite);

// Horizontal plane in XZ facing +Y, cut in `subdivisions` x `subdivisions` cells.
MeshData plane(glm::vec2 size, int subdivisions = 1, glm::vec4 color = kWhite);

// Icosphere: `subdivisions` 0 is the 20-face icosahedron, each step quadruples the faces.
MeshData sphere(float radius, int subdivisions = 1, glm::vec4 color = kWhite);

// Capsule along Y; `height` is the total height including the two caps (at least 2r).
MeshData capsule(float radius, float height, int sides = 10, int capRings = 3, glm::vec4 color = kWhite);

// Face helpers -------------------------------------------------------------------

void AddFlatTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                     glm::vec3 facing = glm::vec3(0.0f));

// Quad with corners in order around it (for a quad seen from its front: bottom-left,
// top-left, top-right, bottom-right). UVs run (0,0), (0,1), (1,1), (1,0).
void AddFlatQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
                 glm::vec3 facing = glm::vec3(0.0f));

// Convex polygon as a fan sharing one normal.
void AddFlatPolygon(MeshData& mesh, std::span<const glm::vec3> corners, glm::vec4 color,
                    glm::vec3 facing = glm::vec3(0.0f));

}  // namespace engine::meshes
