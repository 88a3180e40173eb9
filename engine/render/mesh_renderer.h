// A mesh drawn with a material at its object's pose, on its object's layer.
//
// The mesh is CPU data shared between renderers; the RenderSystem uploads it to the
// device the first time any renderer draws it and frees it once no renderer holds it.
// Meshes are treated as immutable: to change one, assign a new MeshData (or call
// RenderSystem::InvalidateMesh after editing it in place).
//
// Materials follow the copy-on-write rule of MaterialInstance: `sharedMaterial()` is the
// material many renderers draw with; the first call to `material()` gives this renderer
// its own copy, so editing it (a car's rear lights) leaves the other renderers alone.
// Disabling the component or deactivating the object hides the mesh.
//
//   auto& body = car.AddComponent<MeshRenderer>();
//   body.mesh = std::make_shared<MeshData>(meshes::box({1.8f, 0.6f, 4.f}, red));
//   body.SetSharedMaterial(paint);
//   body.material()->SetColor("_EmissionColor", {1, 0, 0, 1});   // this car only
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material_instance.h"
#include "engine/render/mesh_data.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    std::shared_ptr<const MeshData> mesh;
    int sortingOrder = 0;  // within a render queue: lower draws first

    const std::shared_ptr<Material>& sharedMaterial() const { return material_.shared(); }
    // Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_.SetShared(std::move(material)); }
    // This renderer's own copy, made on first use (null without any material).
    Material* material() { return material_.instance(); }
    bool hasOwnMaterial() const { return material_.hasInstance(); }
    // What is drawn: the own copy once made, else the shared material.
    std::shared_ptr<const Material> currentMaterial() const { return material_.current(); }

    // The mesh's bounding box in world space (an empty box without a mesh).
    Bounds worldBounds() const;
    // The world frame on which the render system last found this renderer inside some
    // camera's view (-1: never). What only shows on screen can skip frames out of view.
    std::int64_t lastSeenFrame() const { return lastSeenFrame_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    MaterialInstance material_;
    std::int64_t lastSeenFrame_ = -1;
};

}  // namespace engine
