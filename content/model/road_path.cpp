#include "content/model/road_path.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace Zorvan::Content {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Right and up for a forward direction and a bank angle.
void orient(RoadFrame& frame) {
    glm::vec3 flatRight = glm::cross(kWorldUp, frame.forward);
    if (glm::dot(flatRight, flatRight) < 1e-10f) {
        flatRight = {1.0f, 0.0f, 0.0f};  // a vertical segment has no horizontal right; pick one
    }
    flatRight = glm::normalize(flatRight);
    // glm's rotation about the forward axis turns right towards up for a positive angle,
    // which is exactly the left-hand-rule roll of the engine.
    const glm::quat roll = glm::angleAxis(glm::radians(frame.bankDegrees), frame.forward);
    frame.right = glm::normalize(roll * flatRight);
    frame.up = glm::normalize(glm::cross(frame.forward, frame.right));
}

}  // namespace

RoadPath::RoadPath(std::span<const RoadPoint> points) {
    for (const RoadPoint& p : points) {
        if (points_.empty() || glm::distance(points_.back().position, p.position) > 1e-5f) {
            points_.push_back(p);
        }
    }
    if (points_.size() < 2) {
        points_.clear();
        return;
    }
    distances_.push_back(0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        distances_.push_back(distances_.back() + glm::distance(points_[i - 1].position, points_[i].position));
    }
    const std::size_t n = points_.size();
    joints_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 in =
            i > 0 ? glm::normalize(points_[i].position - points_[i - 1].position) : glm::vec3(0);
        const glm::vec3 out =
            i + 1 < n ? glm::normalize(points_[i + 1].position - points_[i].position) : glm::vec3(0);
        glm::vec3 forward = in + out;
        if (glm::dot(forward, forward) < 1e-10f) {
            forward = out != glm::vec3(0) ? out : in;  // a full U-turn: keep the outgoing direction
        }
        RoadFrame& f = joints_[i];
        f.position = points_[i].position;
        f.forward = glm::normalize(forward);
        f.width = points_[i].width;
        f.bankDegrees = points_[i].bankDegrees;
        f.distance = distances_[i];
        orient(f);
    }
}

RoadFrame RoadPath::frameAt(float distance) const {
    if (empty()) {
        return {};
    }
    distance = std::clamp(distance, 0.0f, length());
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    const std::size_t i =
        std::min<std::size_t>(std::max<std::ptrdiff_t>(it - distances_.begin(), 1) - 1, points_.size() - 2);
    const float span = distances_[i + 1] - distances_[i];
    const float t = span > 0.0f ? (distance - distances_[i]) / span : 0.0f;
    if (t <= 0.0f) {
        return joints_[i];
    }
    if (t >= 1.0f) {
        return joints_[i + 1];
    }
    const RoadFrame& a = joints_[i];
    const RoadFrame& b = joints_[i + 1];
    RoadFrame f;
    f.position = glm::mix(a.position, b.position, t);
    f.forward = glm::normalize(b.position - a.position);
    f.width = glm::mix(a.width, b.width, t);
    f.bankDegrees = glm::mix(a.bankDegrees, b.bankDegrees, t);
    f.distance = distance;
    // Blend the joints' right vectors so the edges run straight between the mitred joints.
    f.right = glm::normalize(glm::mix(a.right, b.right, t));
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    return f;
}

}  // namespace Zorvan::Content
