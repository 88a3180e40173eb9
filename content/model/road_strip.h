// The road mesh laid along a centreline: surface, kerbs, centre dashes and a slab below.
//
// Width at a point is the full top width, kerb to kerb; the kerbs (alternating colour
// blocks of `kerbLength`) lie inside it along both edges, the dashed centre line in the
// middle. The centreline is on the road surface. Kerb blocks and dashes are counted from
// `phaseDistance`, so consecutive pieces of one road keep their rhythm.
//
//   RoadStripDesc desc;
//   desc.points = {{{0, 0, 0}, 6.0f, 0.0f}, {{0, 0, 40}, 6.0f, 10.0f}};
//   RoadStrip road = BuildRoadStrip(desc);   // road.mesh, road.frames[i] per point
#pragma once

#include <vector>

#include "content/model/road_path.h"
#include "engine/render/mesh_data.h"

namespace Zorvan::Content {

struct RoadStripDesc {
    std::vector<RoadPoint> points;
    float kerbWidth = 0.45f;
    float kerbLength = 1.2f;
    float kerbHeight = 0.0f;  // raise of the kerb blocks above the surface
    float thickness = 0.4f;   // slab depth below the surface; 0 leaves only the top
    bool centreMarking = true;
    float dashLength = 2.0f;
    float dashGap = 2.5f;
    float markingWidth = 0.16f;
    float phaseDistance = 0.0f;
    glm::vec4 roadColor{0.27f, 0.28f, 0.33f, 1.0f};
    glm::vec4 kerbColorA{0.86f, 0.16f, 0.17f, 1.0f};  // red
    glm::vec4 kerbColorB{0.96f, 0.96f, 0.96f, 1.0f};  // white
    glm::vec4 markingColor{0.97f, 0.95f, 0.86f, 1.0f};
    glm::vec4 sideColor{0.42f, 0.40f, 0.40f, 1.0f};
};

struct RoadStrip {
    engine::MeshData mesh;
    std::vector<RoadFrame> frames;  // one per input point that survived de-duplication
    float length = 0.0f;
};

RoadStrip BuildRoadStrip(const RoadStripDesc& desc);

}  // namespace Zorvan::Content
