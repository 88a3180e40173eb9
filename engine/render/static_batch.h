// Static batching: merges the mesh renderers under an object whose decor never moves
// into one mesh per material, so a level's props cost a few draw calls instead of one
// each.
//
// Every enabled MeshRenderer in the subtree (the root included) that has a mesh and a
// shared material, and has not made its own material copy (such a renderer is expected
// to change), is merged with the others of the same material, layer and sorting order
// into a new child of the root named "Static Batch"; the originals are disabled and
// stay in place (colliders, logic and names keep working). With `cellSize` > 0 the
// batches are also split into square cells of the root's XZ plane, so the frustum still
// culls far parts of a long level. Only put decor under the root: anything that moves
// later (spinning coins, collapsing planks) must live elsewhere.
//
//   StaticBatchResult r = CombineStaticMeshes(decorRoot, {.cellSize = 60.f});
//   decorRoot.AddComponent<StaticBatchRoot>();   // or: merge when the scene starts
#pragma once

#include "engine/core/component.h"

namespace engine {

struct StaticBatchOptions {
    float cellSize = 0.f;  // metres; 0 keeps one batch per material
};

struct StaticBatchResult {
    int mergedRenderers = 0;
    int batches = 0;
};

StaticBatchResult CombineStaticMeshes(Object& root, const StaticBatchOptions& options = {});

// Merges its subtree once, at start.
class StaticBatchRoot : public Component {
  public:
    StaticBatchOptions options;

    const StaticBatchResult& result() const { return result_; }
    void OnStart() override;

  private:
    StaticBatchResult result_;
};

}  // namespace engine
