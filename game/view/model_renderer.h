// A visible model as plain data: its mesh name and material values.
//
// Game components write these values and the rendering layer reads them each frame to
// draw the model; nothing here needs a GL context, so level logic runs and is tested
// headless. The sibling headers of game/view/ do the same for trails, lights and
// particle effects.
//
//   auto& body = car.AddComponent<ModelRenderer>();
//   body.mesh = "car_body";
//   body.sharedMaterial = MaterialValues::Named("car_paint");
//   body.material()->SetColor("_EmissionColor", engine::Color::Black());  // this car only
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Zorvan {

// Named colour properties of a material ("_Color", "_EmissionColor", ...).
struct MaterialValues {
    std::string name;
    std::map<std::string, engine::Color, std::less<>> colors;

    static std::shared_ptr<MaterialValues> Named(std::string name);
    void SetColor(std::string_view property, const engine::Color& value);
    // Unset properties read as transparent black.
    engine::Color GetColor(std::string_view property) const;
};

// A visible model. Disabling the component hides it.
class ModelRenderer : public engine::Component {
  public:
    std::string mesh;
    // The material shared with other models of the same look.
    std::shared_ptr<MaterialValues> sharedMaterial;

    // This renderer's own copy of the material, made on first use so that a change
    // affects only this model (a car's rear lights, not every car of its paint).
    const std::shared_ptr<MaterialValues>& material();
    // What the renderer draws with: the own copy once made, else the shared material.
    const MaterialValues* currentMaterial() const;

  private:
    std::shared_ptr<MaterialValues> own_;
};

}  // namespace Zorvan
