/*
 * Turns a described centreline into one mesh by cutting the road into short lengths and giving
 * each length flat-coloured quads. The points first become a path, which yields a sorted list of
 * distances where the surface must be cut; a frame is taken at each, and every neighbouring pair
 * of frames is joined by surface, kerb and slab faces. The two ends are closed last. The cutting
 * and the colouring both count from the same phase distance, so a change to one rhythm must be
 * made in both places.
 */
#include "content/model/road_strip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/mesh_builders.h"

namespace Zorvan::Content {

namespace {

using engine::meshes::AddFlatPolygon;
using engine::meshes::AddFlatQuad;

// Wraps into the range from 0 up to `period` for negative values too, which a plain remainder
// would not: -1 with period 4.5 gives 3.5. The period must not be zero, so callers test it first.
float positiveMod(float value, float period) {
    return value - std::floor(value / period) * period;
}

// Distances where the surface must be cut: every input point, every kerb block edge and
// every dash edge, so each quad has one colour.
std::vector<float> stationDistances(const RoadPath& path, const RoadStripDesc& d) {
    std::vector<float> cuts;
    const float length = path.length();
    auto addRhythm = [&](float period, std::initializer_list<float> edges) {
        // A period near zero would make the loop below run almost without end, so such a rhythm
        // adds no cuts.
        if (period <= 1e-3f) {
            return;
        }
        // Start of the repeat that is already running where this strip begins, so it is zero or
        // negative. With phase 5 and period 4.5 it is -0.5: a 2 m dash then ends at 1.5 and the
        // next begins at 4.
        const float first = std::floor(d.phaseDistance / period) * period - d.phaseDistance;
        for (float start = first; start < length; start += period) {
            for (float e : edges) {
                const float at = start + e;
                // The two ends are left out because the path's own points already supply them.
                if (at > 0.0f && at < length) {
                    cuts.push_back(at);
                }
            }
        }
    };
    // Kerb colours repeat every two blocks, but a cut is needed at each block edge, so the period
    // here is a single block.
    addRhythm(d.kerbLength, {0.0f});
    if (d.centreMarking) {
        addRhythm(d.dashLength + d.dashGap, {0.0f, d.dashLength});
    }
    // Rhythm cuts within a couple of centimetres of a point or of each other would only make
    // sliver quads; the points themselves always stay.
    constexpr float kMinSpacing = 0.02f;
    std::vector<float> stations;
    for (std::size_t i = 0; i < path.pointCount(); ++i) {
        stations.push_back(path.distanceAt(i));
    }
    std::sort(cuts.begin(), cuts.end());
    for (float cut : cuts) {
        // Inserting at the lower bound keeps `stations` sorted, which the next search relies on.
        // Cuts accepted earlier are in the list as well, so the spacing test covers them along
        // with the points.
        const auto next = std::lower_bound(stations.begin(), stations.end(), cut);
        const bool nearNext = next != stations.end() && *next - cut < kMinSpacing;
        const bool nearPrevious = next != stations.begin() && cut - *(next - 1) < kMinSpacing;
        if (!nearNext && !nearPrevious) {
            stations.insert(next, cut);
        }
    }
    return stations;
}

}  // namespace

// Fewer than two distinct points give an empty strip of length 0. The returned frames belong to
// the path's points, not to the extra cuts made for colouring.
RoadStrip BuildRoadStrip(const RoadStripDesc& d) {
    RoadStrip strip;
    const RoadPath path(d.points);
    if (path.empty()) {
        return strip;
    }
    strip.length = path.length();
    for (std::size_t i = 0; i < path.pointCount(); ++i) {
        strip.frames.push_back(path.frameAtPoint(i));
    }

    std::vector<RoadFrame> stations;
    for (float s : stationDistances(path, d)) {
        stations.push_back(path.frameAt(s));
    }

    engine::MeshData& mesh = strip.mesh;
    const float raise = std::max(d.kerbHeight, 0.0f);
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const RoadFrame& a = stations[k];
        const RoadFrame& b = stations[k + 1];
        // Colours are chosen at the middle of the quad, clear of rounding at its edges and of the
        // small overhang left where a close cut was dropped. With the default sizes, a middle at
        // 1.5 m falls in the second kerb block (1.2 to 2.4) and inside the first dash (0 to 2).
        const float mid = (a.distance + b.distance) * 0.5f + d.phaseDistance;
        // A kerb length of zero or less gives one unbroken colour, and testing it first avoids
        // dividing by zero.
        const bool kerbA = d.kerbLength <= 0.0f || positiveMod(mid, 2.0f * d.kerbLength) < d.kerbLength;
        const glm::vec4 kerbColor = kerbA ? d.kerbColorA : d.kerbColorB;
        const float period = d.dashLength + d.dashGap;
        const bool dash = d.centreMarking && period > 0.0f && positiveMod(mid, period) < d.dashLength;

        // Lateral cuts measured from the centre; kerbs and marking shrink on narrow roads.
        auto cuts = [&](const RoadFrame& f) {
            const float half = f.width * 0.5f;
            const float kerb = std::clamp(d.kerbWidth, 0.0f, half);
            const float mark = std::clamp(d.markingWidth * 0.5f, 0.0f, half - kerb);
            // Runs from left to right and never crosses over, thanks to the clamps. Width 6 with
            // the default sizes gives -3, -2.55, -0.08, 0.08, 2.55 and 3; at width 0.5 the kerbs
            // take all of it and the marking shrinks to nothing.
            return std::array<float, 6>{-half, -half + kerb, -mark, mark, half - kerb, half};
        };
        const auto ca = cuts(a);
        const auto cb = cuts(b);
        auto at = [](const RoadFrame& f, float lateral, float lift) {
            return f.position + f.right * lateral + f.up * lift;
        };
        const glm::vec3 up = a.up + b.up;
        // `from` and `to` are indices into the lateral cuts, not distances.
        auto strip4 = [&](int from, int to, float lift, glm::vec4 color) {
            AddFlatQuad(mesh, at(a, ca[from], lift), at(b, cb[from], lift), at(b, cb[to], lift),
                        at(a, ca[to], lift), color, up);
        };
        strip4(0, 1, raise, kerbColor);
        if (dash) {
            strip4(1, 2, 0.0f, d.roadColor);
            strip4(2, 3, 0.0f, d.markingColor);
            strip4(3, 4, 0.0f, d.roadColor);
        } else {
            strip4(1, 4, 0.0f, d.roadColor);
        }
        strip4(4, 5, raise, kerbColor);

        const glm::vec3 right = a.right + b.right;
        if (raise > 0.0f) {
            // Inner faces of the raised kerbs, looking at the road's centre.
            AddFlatQuad(mesh, at(a, ca[1], 0.0f), at(a, ca[1], raise), at(b, cb[1], raise),
                        at(b, cb[1], 0.0f), kerbColor, right);
            AddFlatQuad(mesh, at(a, ca[4], 0.0f), at(a, ca[4], raise), at(b, cb[4], raise),
                        at(b, cb[4], 0.0f), kerbColor, -right);
        }
        // The side faces reach from the slab's underside up to the kerb's top, so the kerbs need
        // no outer faces of their own.
        if (d.thickness > 0.0f) {
            const float depth = -d.thickness;
            AddFlatQuad(mesh, at(a, ca[0], depth), at(a, ca[0], raise), at(b, cb[0], raise),
                        at(b, cb[0], depth), d.sideColor, -right);
            AddFlatQuad(mesh, at(a, ca[5], depth), at(a, ca[5], raise), at(b, cb[5], raise),
                        at(b, cb[5], depth), d.sideColor, right);
            AddFlatQuad(mesh, at(a, ca[0], depth), at(b, cb[0], depth), at(b, cb[5], depth),
                        at(a, ca[5], depth), d.sideColor, -up);
        }
    }

    // End caps: the slab's cross-section, plus the kerb blocks when they stand proud.
    if (d.thickness > 0.0f || raise > 0.0f) {
        for (const bool start : {true, false}) {
            const RoadFrame& f = start ? stations.front() : stations.back();
            const glm::vec3 facing = start ? -f.forward : f.forward;
            const float half = f.width * 0.5f;
            const float kerb = std::clamp(d.kerbWidth, 0.0f, half);
            auto at = [&](float lateral, float lift) { return f.position + f.right * lateral + f.up * lift; };
            // The slab's cap stops at the road surface; the kerb ends are added apart from it,
            // since the space between them is open above the road.
            if (d.thickness > 0.0f) {
                const std::array<glm::vec3, 4> slab{at(-half, -d.thickness), at(-half, 0.0f), at(half, 0.0f),
                                                    at(half, -d.thickness)};
                AddFlatPolygon(mesh, slab, d.sideColor, facing);
            }
            if (raise > 0.0f) {
                for (const float side : {-1.0f, 1.0f}) {
                    const float outer = side * half;
                    const float inner = side * (half - kerb);
                    const std::array<glm::vec3, 4> block{at(outer, 0.0f), at(outer, raise), at(inner, raise),
                                                         at(inner, 0.0f)};
                    AddFlatPolygon(mesh, block, d.sideColor, facing);
                }
            }
        }
    }
    return strip;
}

}  // namespace Zorvan::Content
