// Dresses the player's car in the equipped items: the paint job (recolouring the car's
// own paint and adding its decal), the wheel set or accessory, and the effect.
//
// Put it on the car object after the car's look is built. It reads which items are
// equipped (by their catalog `contentToLoad` names) from `equipped`, or, when that is
// unset, from the saved data, and applies them at the end of the frame it is enabled in
// and again whenever an item is equipped. Stock items leave the car as built. The parts
// it adds are children named "ItemDecal", "ItemWheel", "ItemAccessory" and
// "ItemEffect", on the car's layer.
//
//   auto& outfit = car.AddComponent<Art::CarOutfit>();
//   outfit.equipped = [] { return std::vector<std::string>{"SkinLime", "WheelStar", "FxFire"}; };
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/art/item_looks.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/fwd.h"
#include "engine/render/mesh_data.h"

namespace Zorvan::Content::Art {

class CarOutfit : public engine::Component {
  public:
    using Source = std::function<std::vector<std::string>()>;
    Source equipped;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

    // Applies the equipped items again at the end of this frame.
    void Refresh() { dirty_ = true; }
    // The looks last applied (null where a category is stock or unknown).
    const ItemLook* paint() const { return paint_; }
    const ItemLook* wheels() const { return wheels_; }
    const ItemLook* effect() const { return effect_; }
    // How many of the car's own renderers carry the paint job.
    std::size_t paintedCount() const { return painted_.size(); }

  private:
    struct Painted {
        engine::Ref<engine::Component> renderer;
        std::shared_ptr<const engine::MeshData> original;
    };

    std::vector<std::string> EquippedNames() const;
    void Apply();
    void ApplyPaint(const ItemLook* paint);
    void ApplyWheels(const ItemLook* wheels, const ItemLook* accessory);
    void ApplyEffect(const ItemLook* effect);
    engine::Object& AddPart(const std::string& name, engine::Object& parent);
    void RemovePart(engine::Ref<engine::Object>& part);

    bool dirty_ = true;
    int retries_ = 0;
    const ItemLook* paint_ = nullptr;
    const ItemLook* wheels_ = nullptr;
    const ItemLook* effect_ = nullptr;
    CarSurfaces surfaces_;
    std::vector<Painted> painted_;
    std::vector<engine::Ref<engine::Component>> hiddenWheels_;
    std::vector<engine::Ref<engine::Object>> itemWheels_;
    engine::Ref<engine::Object> decal_;
    engine::Ref<engine::Object> accessory_;
    engine::Ref<engine::Object> effectObject_;
    engine::Subscription equipSub_;
};

}  // namespace Zorvan::Content::Art
