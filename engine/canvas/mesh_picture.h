// Paints a small picture of a mesh on the CPU: shop icons and other thumbnails that must
// exist before (or without) a GL context, so headless and no-render runs get them too.
//
//   MeshPictureView view;            // three-quarter view from the front left
//   view.yaw = 35.f;
//   RgbaBitmap icon = PaintMeshPicture(mesh, 96, 96, view);
//   atlas.Add("skin-lime", icon);
//
// The mesh is seen through an orthographic camera turned by `yaw` about +Y and tilted
// down by `pitch`, and scaled so its bounds fill the picture less `margin`. Faces are
// flat-shaded from their vertex colours by one directional light plus ambient, depth
// tested, drawn at `supersample` times the size and filtered down; an `outline` texels
// wide dark rim goes round the silhouette, matching the game's outlined look. What the
// mesh does not cover stays transparent.
#pragma once

#include "engine/canvas/sprite_atlas.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/mesh_data.h"

namespace engine {

struct MeshPictureView {
    float yaw = 35.f;                         // degrees about +Y; 0 looks at the mesh's front (down -Z)
    float pitch = 22.f;                       // degrees looking down
    float margin = 0.08f;                     // share of the picture left empty on each side
    Vec3 lightDirection{-0.4f, -1.f, 0.55f};  // the way the light travels, world space
    float ambient = 0.55f;
    int supersample = 3;
    float outline = 2.f;  // texels of the final picture; 0 for none
    Color outlineColor = Color::Hex(0x1E2030);
};

RgbaBitmap PaintMeshPicture(const MeshData& mesh, int width, int height, const MeshPictureView& view = {});

}  // namespace engine
