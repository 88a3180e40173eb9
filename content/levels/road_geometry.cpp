#include "content/levels/road_geometry.h"

#include <algorithm>
#include <array>
#include <utility>

#include <glm/geometric.hpp>

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// A cross-section: its corners top-left, top-right, bottom-right, bottom-left as seen
// looking along the road, and the road's frame there.
struct Section {
    std::array<Vec3, 4> corner;
    PathFrame frame;
};

class MeshWriter {
  public:
    // A quad turned so that its normal points along `outward`; one of no area is dropped.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
        const Vec3 normal = glm::cross(c - a, d - b);
        if (glm::dot(normal, normal) < 1e-12f) {
            return;
        }
        if (glm::dot(normal, outward) >= 0.f) {
            Add(a, b, c, d);
        } else {
            Add(d, c, b, a);
        }
    }
    TriangleMesh Take() { return std::move(mesh_); }

  private:
    void Add(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        mesh_.vertices.insert(mesh_.vertices.end(), {a, b, c, d});
        mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    TriangleMesh mesh_;
};

// Which faces across the road a solid gets.
struct Faces {
    bool start = true;  // the face at its first section, looking back up the road
    bool end = true;    // the face at its last section
    bool drops = true;  // the face of a step down between two sections at one distance
};

// Joins consecutive sections into a tube, with the faces across the road asked for.
TriangleMesh Extrude(const std::vector<Section>& sections, Faces faces = {}) {
    MeshWriter out;
    for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
        const Section& a = sections[k];
        const Section& b = sections[k + 1];
        const Vec3 up = glm::normalize(a.frame.up + b.frame.up);
        const Vec3 right = glm::normalize(a.frame.right + b.frame.right);
        Vec3 top = up;
        const bool step = std::abs(a.frame.distance - b.frame.distance) < 1e-4f;
        if (step) {
            const bool drops = glm::dot(a.corner[0] - b.corner[0], up) > 0.f;
            top = drops ? a.frame.forward : -a.frame.forward;
        }
        const std::array<Vec3, 4> outward = {top, right, -up, -right};
        for (std::size_t e = step && !faces.drops ? 1 : 0; e < 4; ++e) {
            const std::size_t f = (e + 1) % 4;
            out.Quad(a.corner[e], b.corner[e], b.corner[f], a.corner[f], outward[e]);
        }
    }
    const Section& first = sections.front();
    const Section& last = sections.back();
    if (faces.start) {
        out.Quad(first.corner[0], first.corner[1], first.corner[2], first.corner[3], -first.frame.forward);
    }
    if (faces.end) {
        out.Quad(last.corner[0], last.corner[1], last.corner[2], last.corner[3], last.frame.forward);
    }
    return out.Take();
}

template <class CornersAt>
TriangleMesh Extrude(const Centerline& line, float from, float to, CornersAt cornersAt) {
    std::vector<Section> sections;
    for (float d : line.SectionDistances(from, to)) {
        const PathFrame f = line.FrameAt(d);
        sections.push_back({cornersAt(f, d), f});
    }
    return Extrude(sections);
}

// Corners of a box section across the road from offset x0 to x1, height bottom to top.
std::array<Vec3, 4> Box(const PathFrame& f, float x0, float x1, float bottom, float top) {
    return {f.Point(x0, top), f.Point(x1, top), f.Point(x1, bottom), f.Point(x0, bottom)};
}

float RampHeight(const RampProfile& r, float d) {
    return r.to > r.from ? r.height * (d - r.from) / (r.to - r.from) : 0.f;
}

}  // namespace

TriangleMesh DeckMesh(const Centerline& line, float from, float to, float thickness,
                      const std::vector<RampProfile>& ramps) {
    // Cross-sections as (distance, surface height): the line's samples, and each ramp's
    // start and top, with the drop back to the surface right after its top.
    std::vector<std::pair<float, float>> heights;
    for (float d : line.SectionDistances(from, to)) {
        heights.emplace_back(d, 0.f);
    }
    for (const RampProfile& r : ramps) {
        std::erase_if(heights, [&](const auto& s) { return s.first > r.from && s.first <= r.to; });
        for (float d : line.SectionDistances(r.from, r.to)) {
            if (d > r.from) {
                heights.emplace_back(d, RampHeight(r, d));
            }
        }
        heights.emplace_back(r.from, 0.f);
        if (r.to < to) {
            heights.emplace_back(r.to, -1.f);  // the foot of the drop, ordered after the top
        }
    }
    std::sort(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    });
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<Section> sections;
    for (auto [d, h] : heights) {
        const PathFrame f = line.FrameAt(d);
        sections.push_back({Box(f, -f.width * 0.5f, f.width * 0.5f, -thickness, std::max(h, 0.f)), f});
    }
    // Nothing comes at a deck's last face or a ramp's drop from in front, and a wheel
    // pressed into the surface near either would be pushed back by it: the deck stays
    // open there. Its first face stops a car that falls short of it.
    return Extrude(sections, Faces{true, false, false});
}

TriangleMesh RampMesh(const Centerline& line, const RampProfile& ramp) {
    // The underside sits a little below the road so no lip shows where the ramp begins.
    constexpr float kSink = 0.05f;
    return Extrude(line, ramp.from, ramp.to, [&](const PathFrame& f, float d) {
        return Box(f, -f.width * 0.5f, f.width * 0.5f, -kSink, RampHeight(ramp, d));
    });
}

TriangleMesh WallMesh(const Centerline& line, float from, float to, float side, float height,
                      float thickness) {
    constexpr float kFooting = 0.3f;  // down the slab's side, so no gap shows under the wall
    return Extrude(line, from, to, [=](const PathFrame& f, float) {
        const float inner = side * f.width * 0.5f;
        const float outer = inner + side * thickness;
        return Box(f, std::min(inner, outer), std::max(inner, outer), -kFooting, height);
    });
}

}  // namespace Zorvan::Content
