// The shell a mesh's in-pass outline is drawn from.
//
// Flat-shaded meshes repeat each corner once per face, each copy with its face's normal;
// pushed out along those normals the faces would drift apart and the outline would show
// cracks at every hard edge. The shell welds corners that share a position and gives
// each the mean of the normals of the faces around it (weighted by face area), so the
// whole surface grows as one piece. Its triangles are the source's, with their winding,
// reordered into clusters of nearby ones: a large mesh (a stretch of road, a cell of
// merged decor) then draws its shell only where it is in view and near enough for lines.
//
//   OutlineShell shell = BuildOutlineShell(carBody);   // drawn with front faces culled
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

struct ShellCluster {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds;  // of its triangles, in the mesh's space
};

struct OutlineShell {
    MeshData mesh;
    std::vector<ShellCluster> clusters;  // in index order, covering every triangle once
};

// Triangles are grouped by the cell of this size (metres) their centre falls in.
inline constexpr float kShellClusterSize = 16.0f;

OutlineShell BuildOutlineShell(const MeshData& source);

}  // namespace engine
