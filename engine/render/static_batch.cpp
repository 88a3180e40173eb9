/*
 * Groups the mesh renderers under a root by BatchKey and appends each mesh, moved into the root's
 * space, to the one MeshData of its group. Each group then becomes a child object with its own
 * MeshRenderer, and the source renderers are disabled last. StaticBatchRoot runs this from OnStart
 * and keeps the counts.
 */
#include "engine/render/static_batch.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

struct BatchKey {
    const Material* material;
    int layer;
    int sortingOrder;
    int cellX;
    int cellZ;

    auto tie() const { return std::tie(material, layer, sortingOrder, cellX, cellZ); }
    bool operator<(const BatchKey& other) const { return tie() < other.tie(); }
};

struct Batch {
    std::shared_ptr<Material> material;
    // Made together with the batch, so the first lookup of a new key already has a mesh to append
    // to.
    std::shared_ptr<MeshData> mesh = std::make_shared<MeshData>();
};

// Rounds down rather than towards zero, so the cells on both sides of the origin keep the same
// width: with size 60, 5 gives cell 0 and -5 gives cell -1. A size of zero or less puts everything
// in cell 0.
int CellOf(float value, float size) {
    return size > 0.f ? static_cast<int>(std::floor(value / size)) : 0;
}

}  // namespace

StaticBatchResult CombineStaticMeshes(Object& root, const StaticBatchOptions& options) {
    StaticBatchResult result;
    const Mat4 rootFromWorld = root.transform().worldToLocalMatrix();
    // std::map keeps the batches in a stable order for a stable draw order.
    std::map<BatchKey, Batch> batches;
    std::vector<MeshRenderer*> merged;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh || r->mesh->empty() || !r->sharedMaterial() || r->hasOwnMaterial()) {
            continue;
        }
        const Mat4 local = rootFromWorld * r->transform().localToWorldMatrix();
        // The centre of the mesh bounds picks the cell, so a mesh that crosses a cell border goes
        // whole into one batch.
        const Vec3 centre(local * Vec4(r->mesh->bounds().center(), 1.f));
        const BatchKey key{r->sharedMaterial().get(), r->object().layer(), r->sortingOrder,
                           CellOf(centre.x, options.cellSize), CellOf(centre.z, options.cellSize)};
        Batch& batch = batches[key];
        batch.material = r->sharedMaterial();
        AppendMesh(*batch.mesh, *r->mesh, local);
        merged.push_back(r);
    }
    for (auto& [key, batch] : batches) {
        Object& o = root.world().CreateObject("Static Batch", &root);
        o.SetLayer(key.layer);
        auto& renderer = o.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(batch.mesh);
        renderer.sortingOrder = key.sortingOrder;
        renderer.SetSharedMaterial(std::move(batch.material));
        ++result.batches;
    }
    for (MeshRenderer* r : merged) {
        r->SetEnabled(false);
    }
    result.mergedRenderers = static_cast<int>(merged.size());
    return result;
}

void StaticBatchRoot::OnStart() {
    result_ = CombineStaticMeshes(object(), options);
}

}  // namespace engine
