// A road centreline: points with a width and a bank angle, walked by distance.
//
// The path is the polyline through the points (y up); width and bank are interpolated
// linearly between points. At each point the frame's forward is the mean of the two
// segment directions, so strips built on the path join without gaps. Bank is a roll about
// the forward direction in degrees and follows the engine's left-hand rule: a positive
// bank raises the right edge (a road banked for a left turn).
//
//   RoadPath path(points);
//   RoadFrame f = path.frameAt(42.0f);   // where an object 42 m along the road sits
//   glm::vec3 spot = f.position + f.right * 1.5f;
#pragma once

#include <span>
#include <vector>

#include "engine/math/types.h"

namespace Zorvan::Content {

struct RoadPoint {
    glm::vec3 position{0.0f};
    float width = 6.0f;
    float bankDegrees = 0.0f;
};

struct RoadFrame {
    glm::vec3 position{0.0f};  // on the centreline, on the road surface
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};  // across the road, tilted by the bank
    glm::vec3 up{0, 1, 0};     // the road surface's normal
    float width = 0.0f;
    float bankDegrees = 0.0f;
    float distance = 0.0f;  // along the centreline from the first point

    glm::vec3 leftEdge() const { return position - right * (width * 0.5f); }
    glm::vec3 rightEdge() const { return position + right * (width * 0.5f); }
};

class RoadPath {
  public:
    // Consecutive duplicate points are dropped; fewer than two points make an empty path.
    explicit RoadPath(std::span<const RoadPoint> points);

    bool empty() const { return points_.size() < 2; }
    float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
    std::size_t pointCount() const { return points_.size(); }
    const RoadPoint& point(std::size_t i) const { return points_[i]; }
    float distanceAt(std::size_t i) const { return distances_[i]; }

    // Frame at the given distance, clamped to [0, length()].
    RoadFrame frameAt(float distance) const;
    // Frame exactly at point i.
    RoadFrame frameAtPoint(std::size_t i) const { return joints_[i]; }

  private:
    std::vector<RoadPoint> points_;
    std::vector<float> distances_;
    std::vector<RoadFrame> joints_;
};

}  // namespace Zorvan::Content
