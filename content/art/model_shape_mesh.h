// Meshes for the templates' model descriptions (content/model/model_catalog.h):
// each part becomes the matching procedural shape, placed and turned as described, with
// its colour as vertex colour. This is what a ViewBridge mesh source calls:
//
//   bridge.SetMeshSource([&world](std::string_view name) -> std::shared_ptr<const engine::MeshData> {
//       const ModelShape* shape = world.Get<ModelCatalog>().Find(name);
//       return shape ? Art::MeshFromModelShape(*shape) : nullptr;
//   });
#pragma once

#include <memory>

#include "content/model/model_catalog.h"
#include "engine/render/mesh_data.h"

namespace Zorvan::Content::Art {

std::shared_ptr<const engine::MeshData> MeshFromModelShape(const ModelShape& shape);

}  // namespace Zorvan::Content::Art
