// Internal to the physics module: contacts between convex shapes and triangle meshes with
// one contact manifold per touching triangle.
//
// Bullet's own algorithm for this pair keeps a single manifold of at most four points for
// the whole mesh. A box sliding over a road made of many small triangles then often keeps
// points at one end only, tips into the road and falls through it. Giving every triangle
// its own manifold (as compounds do for their children) keeps the whole footprint
// supported. InstallMeshContacts registers the algorithm for every convex shape we build.
#pragma once

class btCollisionDispatcher;

namespace engine::detail {

void InstallMeshContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::detail
