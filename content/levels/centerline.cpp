/*
 * Turns a level's control points into a dense polyline and answers questions about it by distance.
 * The constructor does the heavy work: it samples the curve, adds up the distances, then gives
 * each sample an oriented frame, in that order because each stage reads the one before. The
 * results sit in three arrays that share one index, so sample, distance and joint frame of the
 * same number belong together. The queries only read those arrays: they turn a distance into a
 * segment, or a point back into a distance, and blend linearly within the segment.
 */
#include "content/levels/centerline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/math/rotation.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

constexpr Vec3 kWorldUp{0.f, 1.f, 0.f};

// Right and up of a frame from its forward and bank.
void Orient(PathFrame& f) {
    // The order of the operands sets the side: with forward along +Z this gives +X.
    Vec3 flatRight = glm::cross(kWorldUp, f.forward);
    if (glm::dot(flatRight, flatRight) < 1e-10f) {
        flatRight = {1.f, 0.f, 0.f};  // a vertical stretch has no level right; pick one
    }
    flatRight = glm::normalize(flatRight);
    f.right = glm::normalize(engine::AngleAxis(f.bank, f.forward) * flatRight);
    f.up = glm::normalize(glm::cross(f.forward, f.right));
}

// One span of a centripetal Catmull-Rom curve from p1 to p2 (Barry and Goldman's
// pyramid), at u in [0, 1].
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    // The square root of the distance makes the curve centripetal: gaps of 4 and 9 give knots 2
    // and 3 apart. The floor keeps knots strictly rising, so no division in mix is by zero.
    const auto knot = [](float t, const Vec3& a, const Vec3& b) {
        return t + std::max(std::sqrt(glm::distance(a, b)), 1e-4f);
    };
    const float t0 = 0.f;
    const float t1 = knot(t0, p0, p1);
    const float t2 = knot(t1, p1, p2);
    const float t3 = knot(t2, p2, p3);
    // Only the middle knot interval is drawn; p0 and p3 merely bend it.
    const float t = t1 + (t2 - t1) * u;
    const auto mix = [t](const Vec3& a, const Vec3& b, float ta, float tb) {
        return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    };
    const Vec3 a1 = mix(p0, p1, t0, t1);
    const Vec3 a2 = mix(p1, p2, t1, t2);
    const Vec3 a3 = mix(p2, p3, t2, t3);
    const Vec3 b1 = mix(a1, a2, t0, t2);
    const Vec3 b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

}  // namespace

engine::Quat PathFrame::Rotation(float yaw) const {
    // The right-hand rotation applies first, so the yaw turns an already aligned object about the
    // road's own normal.
    return engine::AngleAxis(yaw, up) * engine::LookRotation(forward, up);
}

engine::Quat PathFrame::LevelRotation(float yaw) const {
    Vec3 flat{forward.x, 0.f, forward.z};
    // A vertical forward leaves nothing once its height is dropped, and normalising that would
    // fail; +Z stands in.
    if (glm::dot(flat, flat) < 1e-10f) {
        flat = {0.f, 0.f, 1.f};
    }
    return engine::AngleAxis(yaw, kWorldUp) * engine::LookRotation(glm::normalize(flat), kWorldUp);
}

Centerline::Centerline(const std::vector<PathPoint>& points) {
    if (points.size() < 2) {
        throw std::invalid_argument("a centreline needs at least two points");
    }
    const std::size_t n = points.size();
    // Phantom ends mirror the neighbours, so the curve leaves the first point and reaches
    // the last one heading along the end segments.
    const auto control = [&](std::ptrdiff_t i) -> Vec3 {
        if (i < 0) {
            return points[0].position * 2.f - points[1].position;
        }
        if (i >= static_cast<std::ptrdiff_t>(n)) {
            return points[n - 1].position * 2.f - points[n - 2].position;
        }
        return points[static_cast<std::size_t>(i)].position;
    };
    // Each span below starts at k = 1, so a control point shared by two spans is stored once.
    samples_.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto si = static_cast<std::ptrdiff_t>(i);
        const float chord = glm::distance(points[i].position, points[i + 1].position);
        if (chord < 1e-3f) {
            throw std::invalid_argument("two consecutive centreline points are at the same place");
        }
        // Counted on the straight chord: 10 m / 1.5 = 6.67, so 7 steps.
        const int steps = std::max(1, static_cast<int>(std::ceil(chord / kSampleSpacing)));
        for (int k = 1; k <= steps; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(steps);
            PathPoint s;
            // The last step copies the control point, so rounding in the curve can't shift it.
            s.position = k == steps
                             ? points[i + 1].position
                             : CatmullRom(control(si - 1), control(si), control(si + 1), control(si + 2), u);
            s.width = points[i].width + (points[i + 1].width - points[i].width) * u;
            s.bank = points[i].bank + (points[i + 1].bank - points[i].bank) * u;
            samples_.push_back(s);
        }
    }

    distances_.push_back(0.f);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        distances_.push_back(distances_.back() +
                             glm::distance(samples_[i - 1].position, samples_[i].position));
    }
    const std::size_t m = samples_.size();
    joints_.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
        // An end sample lacks one neighbour; the zero vector leaves the other segment's direction
        // to decide alone.
        const Vec3 in = i > 0 ? glm::normalize(samples_[i].position - samples_[i - 1].position) : Vec3(0.f);
        const Vec3 out =
            i + 1 < m ? glm::normalize(samples_[i + 1].position - samples_[i].position) : Vec3(0.f);
        Vec3 forward = in + out;
        // Opposite directions cancel at a full reversal, so the outgoing one is taken instead.
        if (glm::dot(forward, forward) < 1e-10f) {
            forward = out != Vec3(0.f) ? out : in;
        }
        PathFrame& f = joints_[i];
        f.position = samples_[i].position;
        f.forward = glm::normalize(forward);
        f.width = samples_[i].width;
        f.bank = samples_[i].bank;
        f.distance = distances_[i];
        Orient(f);
    }
}

PathFrame Centerline::FrameAt(float distance) const {
    distance = std::clamp(distance, 0.f, length());
    // Finds the first sample beyond the distance; the segment starts one before it. With samples
    // at 0, 1.5 and 3, distance 1.5 gives segment 1 at t = 0, while 3 runs off the end and is
    // capped to segment 1 at t = 1.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    const std::size_t i = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - distances_.begin(), 1) - 1),
        samples_.size() - 2);
    const float span = distances_[i + 1] - distances_[i];
    const float t = span > 0.f ? (distance - distances_[i]) / span : 0.f;
    // Exactly on a sample the mitred frame is returned; between samples the forward is the
    // segment's own direction.
    if (t <= 0.f) {
        return joints_[i];
    }
    if (t >= 1.f) {
        return joints_[i + 1];
    }
    const PathFrame& a = joints_[i];
    const PathFrame& b = joints_[i + 1];
    PathFrame f;
    f.position = a.position + (b.position - a.position) * t;
    f.forward = glm::normalize(b.position - a.position);
    f.width = a.width + (b.width - a.width) * t;
    f.bank = a.bank + (b.bank - a.bank) * t;
    f.distance = distance;
    // Blending the joints' right vectors keeps the edges straight between mitred joints.
    f.right = glm::normalize(a.right + (b.right - a.right) * t);
    // The blended right need not be square to this forward, so the cross product can be shorter
    // than one.
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    return f;
}

std::vector<float> Centerline::SectionDistances(float from, float to) const {
    from = std::clamp(from, 0.f, length());
    // A reversed range collapses to `from`, which then appears twice in the result.
    to = std::clamp(to, from, length());
    std::vector<float> out{from};
    for (float d : distances_) {
        // The millimetre margin avoids sliver sections beside the ends: 1 to 4 over samples every
        // 1.5 gives 1, 1.5, 3, 4.
        if (d > from + 1e-3f && d < to - 1e-3f) {
            out.push_back(d);
        }
    }
    out.push_back(to);
    return out;
}

float Centerline::ClosestDistance(const Vec3& p, float near, float window) const {
    // Stays 0 when the window lies wholly off the line, as no segment is then examined.
    float best = 0.f;
    float bestSq = std::numeric_limits<float>::infinity();
    std::size_t first = 0;
    std::size_t end = samples_.size();
    if (window >= 0.f && samples_.size() > 1) {
        // The distances rise along the line: only the segments that reach into
        // [near - window, near + window] are looked at, so a call costs the window's
        // length, not the course's.
        const auto from = std::lower_bound(distances_.begin() + 1, distances_.end(), near - window);
        first = static_cast<std::size_t>(from - distances_.begin()) - 1;
        end = static_cast<std::size_t>(std::upper_bound(distances_.begin(), distances_.end(), near + window) -
                                       distances_.begin());
    }
    for (std::size_t i = first; i + 1 < samples_.size() && i < end; ++i) {
        const Vec3 a = samples_[i].position;
        const Vec3 ab = samples_[i + 1].position - a;
        const float lenSq = glm::dot(ab, ab);
        // Projects p onto the segment, clamped so the nearest point can't leave it.
        const float t = lenSq > 0.f ? std::clamp(glm::dot(p - a, ab) / lenSq, 0.f, 1.f) : 0.f;
        const Vec3 q = a + ab * t;
        const float dSq = glm::dot(p - q, p - q);
        // Strictly less, so on a tie the earlier stretch wins.
        if (dSq < bestSq) {
            bestSq = dSq;
            best = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
        }
    }
    return best;
}

}  // namespace Zorvan::Content
