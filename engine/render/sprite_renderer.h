// A textured quad in the world: a flat sign face or a camera-facing billboard.
//
// The quad lies in its object's local XY plane, `size` metres around `pivot` (0..1), and
// is drawn in the transparent queue with the built-in sprite material unless given one.
//
//   auto& glow = lamp.AddComponent<SpriteRenderer>();
//   glow.billboard = true;
//   glow.color = Color(1, 0.9f, 0.6f, 0.5f);
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/render_frame.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    TextureHandle texture;  // empty: white
    Color color = Color::White();
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};
    Vec2 size{1.f};
    Vec2 pivot{0.5f};
    bool billboard = false;
    int sortingOrder = 0;
    std::shared_ptr<const Material> material;  // null: the built-in sprite material

    SpriteQuad RenderQuad() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
