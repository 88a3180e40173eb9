// Helpers the templates use to give objects their look, and the game's palette.
//
//   AddModel(car, "RearLights", "car/rear_lights", RearLightShape(), "car_paint");
//
// A model is a child object carrying a ModelRenderer that names a model of the world's
// ModelCatalog; the shape is registered under that name the first time it is used.
// Materials are shared by name: "lit" (vertex colours, lit), "car_paint" (lit, with the
// "_EmissionColor" the rear lights use), "glow" (unlit, for pick-ups and lamps),
// "shadow" (soft blob shadows, ShapeKind::Blob), "invisible" (nothing drawn; for helpers
// such as the wheels' probe points).
#pragma once

#include <memory>
#include <string>

#include "content/model/model_catalog.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "game/view/model_renderer.h"

namespace Zorvan::Content {

namespace Palette {
inline constexpr engine::Color kCarRed = engine::Color::Hex(0xE8453C);
inline constexpr engine::Color kCarDark = engine::Color::Hex(0x2B2D38);
inline constexpr engine::Color kGlass = engine::Color::Hex(0x9ED8F0);
inline constexpr engine::Color kLampWhite = engine::Color::Hex(0xFFF6D6);
inline constexpr engine::Color kLampRed = engine::Color::Hex(0xB3141B);
inline constexpr engine::Color kPoliceWhite = engine::Color::Hex(0xF4F6FA);
inline constexpr engine::Color kPoliceBlue = engine::Color::Hex(0x1F4FD1);
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFC928);
inline constexpr engine::Color kGoldDark = engine::Color::Hex(0xE39A12);
inline constexpr engine::Color kKey = engine::Color::Hex(0x48D1FF);
inline constexpr engine::Color kWood = engine::Color::Hex(0xA8703E);
inline constexpr engine::Color kWoodDark = engine::Color::Hex(0x7A4B27);
inline constexpr engine::Color kStone = engine::Color::Hex(0x9A9AA6);
inline constexpr engine::Color kLeaf = engine::Color::Hex(0x5DBB4C);
inline constexpr engine::Color kLeafDark = engine::Color::Hex(0x2F8A48);
inline constexpr engine::Color kTrunk = engine::Color::Hex(0x7B5136);
inline constexpr engine::Color kRoof = engine::Color::Hex(0xD9534F);
inline constexpr engine::Color kWall = engine::Color::Hex(0xF3E3C3);
inline constexpr engine::Color kSignYellow = engine::Color::Hex(0xFFD23F);
inline constexpr engine::Color kSignPost = engine::Color::Hex(0x8C8C94);
inline constexpr engine::Color kBarrier = engine::Color::Hex(0xE6E6EA);
inline constexpr engine::Color kRamp = engine::Color::Hex(0xFF8C2E);
inline constexpr engine::Color kJumpArrow = engine::Color::Hex(0xFFF15C);
inline constexpr engine::Color kHazard = engine::Color::Hex(0xD83A2E);
inline constexpr engine::Color kFinish = engine::Color::Hex(0xFAFAFA);
inline constexpr engine::Color kFinishDark = engine::Color::Hex(0x1E1E24);
inline constexpr engine::Color kRoadSide = engine::Color::Hex(0x6B6660);
}  // namespace Palette

// The shared material of that name.
std::shared_ptr<MaterialValues> SharedMaterial(const std::string& name);

// A part of a model, for building shapes in a line.
ShapePart Part(ShapeKind kind, engine::Vec3 size, engine::Vec3 position, engine::Color color,
               engine::Vec3 rotation = engine::Vec3(0.f));

// A soft shadow `width` by `length` metres on the ground `drop` metres below the object.
ModelRenderer& AddBlobShadow(engine::Object& parent, float width, float length, float drop = 0.f);

// Adds a child object named `objectName` that shows the model `modelName`.
ModelRenderer& AddModel(engine::Object& parent, const std::string& objectName, const std::string& modelName,
                        const std::shared_ptr<const ModelShape>& shape, const std::string& material = "lit");

}  // namespace Zorvan::Content
