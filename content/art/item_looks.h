// The looks of the shop's items, built in code: paint jobs with their decals, wheel sets,
// accessories and the car's effects.
//
// Every item of the catalog names its look by `contentToLoad`; ItemLooks() lists them
// all. A look gives
//   - its picture (ItemPictureMesh), painted into the sprite atlas as the item's icon and
//     instantiated by the item's template for the shop's preview;
//   - what it does to the player's car (car_outfit.h applies it): a paint job recolours
//     the car's own paint and adds its decal, a wheel set replaces the tyres, an
//     accessory sits on the car, an effect follows it.
// The "stock" look of each kind (the classic paint, the basic wheels, no effect) leaves
// the car as its template built it.
//
//   const ItemLook* look = FindItemLook("SkinLime");
//   MeshData painted = RepaintMesh(bodyMesh, *look);
//   MeshData decal = DecalMesh(*look, MeasureCar(bodyMesh));
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/mesh_data.h"

namespace Zorvan::Content::Art {

enum class ItemLookKind { Paint, Wheels, Accessory, Effect };

enum class Decal { None, Stripes, Flames, Stars, Checker, Lightning, Tiger, Roundel, Hearts };
enum class WheelStyle { Stock, Sport, Star, Offroad, Neon, Gold };
enum class Accessory { None, Spoiler, RoofLights, RoofBox, BullBar, Duck, Antenna };
enum class Effect { None, Sparks, Smoke, Confetti, Hearts, Rainbow, Fire, Stars, Bubbles, Lightning };

struct ItemLook {
    std::string_view name;  // the catalog's contentToLoad
    ItemLookKind kind = ItemLookKind::Paint;
    engine::Color primary = engine::Color::White();    // paint, rim or effect colour
    engine::Color secondary = engine::Color::White();  // decal, tyre trim or second effect colour
    Decal decal = Decal::None;
    WheelStyle wheels = WheelStyle::Stock;
    Accessory accessory = Accessory::None;
    Effect effect = Effect::None;
    // Leaves the car as its template built it.
    bool stock = false;
};

std::span<const ItemLook> ItemLooks();
// Null for a name no look has.
const ItemLook* FindItemLook(std::string_view name);

// Where a car's paint lies, read from the body mesh's paint-coloured vertices.
struct CarSurfaces {
    float sideX = 0.89f;   // outer face of the flanks
    float sillY = 0.5f;    // bottom of the painted flank
    float hoodY = 0.98f;   // top of the bonnet
    float roofY = 1.56f;   // top of the roof
    float frontZ = 2.0f;   // nose
    float rearZ = -1.95f;  // tail
    float roofFrontZ = 0.3f;
    float roofRearZ = -0.4f;
};

// The colour the car templates paint their bodies with, and its darker shade; a paint
// job replaces exactly these (and the white racing stripe) and nothing else.
inline constexpr engine::Color kStockPaint = engine::Color::Hex(0xE8453C);
inline constexpr engine::Color kStockStripe = engine::Color::Hex(0xF4F6FA);

// Measures the painted part of `body`; the defaults when nothing in it is painted.
CarSurfaces MeasureCar(const engine::MeshData& body);
// True when some vertex of `mesh` carries the stock paint or its shade.
bool HasStockPaint(const engine::MeshData& mesh);
// `body` with the stock paint, its shades and the stripe colour replaced by the paint job's.
engine::MeshData RepaintMesh(const engine::MeshData& body, const ItemLook& paint);
// The paint job's decal, laid just outside the surfaces (car space). Empty for none.
engine::MeshData DecalMesh(const ItemLook& paint, const CarSurfaces& car);
// One wheel of the set, axle along X, centred on the origin.
engine::MeshData WheelMesh(const ItemLook& wheels, float radius);
// The accessory in car space, mounted on the surfaces.
engine::MeshData AccessoryMesh(const ItemLook& accessory, const CarSurfaces& car);
// What the item's icon and its shop model show: the painted car, a wheel, the accessory
// or a still of the effect.
engine::MeshData ItemPictureMesh(const ItemLook& look);
// A small car body in the stock paint, for pictures and the shop's display models.
engine::MeshData ShowroomCarMesh();

// How an effect is played: following a car while it moves, or once as a short show
// that ends by itself (the shop's preview spawns one every few seconds).
enum class EffectMode { FollowCar, Show };

// Adds the effect's emitters under `parent` (the car, or the preview's spawn point).
// Returns the object holding them, or null for no effect.
engine::Object* AddEffectLook(engine::Object& parent, const ItemLook& effect, EffectMode mode);

// Drives an effect's emitters: emission follows the speed of `object`'s parent (a
// parked car emits nothing), bursts repeat every `burstPeriod` while moving. In a show,
// motion is faked (trails circle the spawn point) and the object destroys itself after
// `showLength` seconds.
class ItemEffectDriver : public engine::Component {
  public:
    EffectMode mode = EffectMode::FollowCar;
    float fullRateSpeed = 8.f;  // units per second at which emission is at its full rate
    float burstPeriod = 0.f;    // 0: no repeating burst
    float showLength = 3.f;

    void OnCreate() override;
    void OnLateFrame() override;
    float speed() const { return speed_; }

  private:
    struct Emitter {
        engine::Ref<engine::Component> system;
        float baseRate = 0.f;
    };
    std::vector<Emitter> emitters_;
    std::vector<engine::Ref<engine::Component>> trails_;
    std::vector<engine::Ref<engine::Object>> orbiters_;
    engine::Vec3 last_{0.f};
    bool hasLast_ = false;
    float speed_ = 0.f;
    float burstTimer_ = 0.f;
    float age_ = 0.f;
};

}  // namespace Zorvan::Content::Art
