// A trail: a ribbon through the recent positions of something that moves.
//
// Each update ages the stored points, drops those older than `time`, and, while
// `emitting`, adds the current position once it is `minVertexDistance` from the last
// point (in between, the ribbon's head just follows the position). Width and colour run
// from the head (age 0) to the tail (age `time`). Turning emission off lets the ribbon
// fade away; turning it back on starts a new ribbon instead of bridging the gap, so a
// tyre mark does not streak through the air after a jump.
//
// The ribbon faces the camera (TrailAlignment::View) or lies flat on a surface whose
// normal is `surfaceNormal` (TrailAlignment::Flat, for skid marks).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gradient.h"
#include "engine/render/mesh_data.h"

namespace engine {

enum class TrailAlignment : std::uint8_t { View, Flat };

struct TrailSettings {
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    Gradient color = Gradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    float minVertexDistance = 0.1f;
    TrailAlignment alignment = TrailAlignment::View;
    glm::vec3 surfaceNormal{0.0f, 1.0f, 0.0f};
};

struct TrailPoint {
    glm::vec3 position{0.0f};
    float age = 0.0f;
    bool startsRibbon = false;  // not joined to the point before it
};

class Trail {
  public:
    TrailSettings& settings() { return settings_; }
    const TrailSettings& settings() const { return settings_; }

    bool emitting() const { return emitting_; }
    void SetEmitting(bool on);

    void Update(float dt, glm::vec3 position);
    void clear();

    // Stored points, oldest first (the live head is not among them).
    std::span<const TrailPoint> points() const { return points_; }

    // Appends the ribbon (two vertices per point) in world space.
    void BuildGeometry(glm::vec3 cameraPosition, MeshData& out) const;

  private:
    TrailSettings settings_;
    std::vector<TrailPoint> points_;
    glm::vec3 head_{0.0f};
    bool hasHead_ = false;
    bool emitting_ = true;
    bool breakNext_ = false;
};

}  // namespace engine
