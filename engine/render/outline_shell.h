// The shell a mesh's in-pass outline is drawn from.
//
// Flat-shaded meshes repeat each corner once per face, each copy with its face's normal;
// pushed out along those normals the faces would drift apart and the outline would show
// cracks at every hard edge. The shell welds corners that share a position and gives
// each the mean of the normals of the faces around it (weighted by face area), so the
// whole surface grows as one piece. Triangles and their winding are the source's.
//
//   MeshData shell = BuildOutlineShell(carBody);   // drawn with front faces culled
#pragma once

#include "engine/render/mesh_data.h"

namespace engine {

MeshData BuildOutlineShell(const MeshData& source);

}  // namespace engine
