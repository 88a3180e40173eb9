// A level's centreline: a smooth curve through the control points of the level file,
// walked by distance.
//
// The control points are joined by a centripetal Catmull-Rom curve (it passes through
// every point and never loops or overshoots on uneven spacing), sampled into a polyline
// of segments no longer than kSampleSpacing. Width and bank run linearly between control
// points. Frames follow the conventions of the road renderer (content/model/road_path.h):
// at a sample the forward is the mean of the two segment directions, right is level
// across the road and then rolled by the bank about the forward (a positive bank raises
// the right edge), up is the road surface's normal. Building the renderer's road strip
// from samples() therefore gives the same surface as the colliders built here.
//
//   Centerline line(desc.path);
//   PathFrame f = line.FrameAt(42.f);
//   engine::Vec3 coin = f.Point(1.5f, 0.8f);   // 1.5 m right of the centre, 0.8 m up
#pragma once

#include <vector>

#include "content/levels/level_desc.h"
#include "engine/math/types.h"

namespace Zorvan::Content {

struct PathFrame {
    engine::Vec3 position{0.f};  // on the centreline, on the road surface
    engine::Vec3 forward{0.f, 0.f, 1.f};
    engine::Vec3 right{1.f, 0.f, 0.f};
    engine::Vec3 up{0.f, 1.f, 0.f};
    float width = 0.f;
    float bank = 0.f;
    float distance = 0.f;

    engine::Vec3 Point(float offset, float height = 0.f) const {
        return position + right * offset + up * height;
    }
    // Facing the direction of travel turned by `yaw` degrees about the road's up.
    engine::Quat Rotation(float yaw = 0.f) const;
    // Facing the direction of travel but standing upright (for signs, trees, cameras).
    engine::Quat LevelRotation(float yaw = 0.f) const;
};

class Centerline {
  public:
    static constexpr float kSampleSpacing = 1.5f;

    // Needs at least two control points, no two consecutive ones at the same place.
    explicit Centerline(const std::vector<PathPoint>& controlPoints);

    float length() const { return distances_.back(); }
    // The frame at `distance`, clamped to [0, length()].
    PathFrame FrameAt(float distance) const;
    // The sampled polyline: positions with width and bank, first to last.
    const std::vector<PathPoint>& samples() const { return samples_; }
    float SampleDistance(std::size_t i) const { return distances_[i]; }
    // The distances of the samples strictly inside (from, to), with both ends added: the
    // cross-sections of a piece built along that stretch.
    std::vector<float> SectionDistances(float from, float to) const;
    // The distance of the point of the centreline nearest to `p`, searched within
    // [near - window, near + window] (the whole line when window < 0).
    float ClosestDistance(const engine::Vec3& p, float near = 0.f, float window = -1.f) const;

  private:
    std::vector<PathPoint> samples_;
    std::vector<float> distances_;
    std::vector<PathFrame> joints_;
};

}  // namespace Zorvan::Content
