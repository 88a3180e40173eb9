/*
 * Builds a police car on the caller's root: a rigid body with one box collider, a shared model,
 * and two point lights handed to the CarPolice component. The collider sits on the root beside the
 * body, while the model and lights are children that move along with it. The layer is applied
 * after all of them exist.
 */
#include "content/templates/police_car_template.h"

#include <memory>

#include "content/templates/layers.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/car_police.h"
#include "game/view/light_source.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// Built on the first call and shared by every police car. Sizes are full extents around each
// part's centre, measured from the root's origin on the ground.
const std::shared_ptr<const ModelShape>& PoliceShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        ShapePart body =
            Part(ShapeKind::RoundedBox, {1.85f, 0.6f, 4.1f}, {0.f, 0.72f, 0.f}, Palette::kPoliceWhite);
        // Part has no argument for the corner radius, so the rounded parts are made as variables
        // first and adjusted before joining the list.
        body.radius = 0.18f;
        ShapePart cabin =
            Part(ShapeKind::RoundedBox, {1.55f, 0.52f, 2.f}, {0.f, 1.28f, -0.2f}, Palette::kGlass);
        cabin.radius = 0.14f;
        s->parts = {body,
                    cabin,
                    Part(ShapeKind::Box, {1.9f, 0.3f, 2.2f}, {0.f, 0.78f, -0.1f}, Palette::kPoliceBlue),
                    Part(ShapeKind::Box, {1.6f, 0.08f, 1.8f}, {0.f, 1.56f, -0.2f}, Palette::kPoliceWhite),
                    Part(ShapeKind::Box, {0.5f, 0.16f, 0.3f}, {-0.3f, 1.68f, -0.2f}, Palette::kPoliceBlue),
                    Part(ShapeKind::Box, {0.5f, 0.16f, 0.3f}, {0.3f, 1.68f, -0.2f}, Palette::kLampRed)};
        for (float x : {-0.82f, 0.82f}) {
            for (float z : {1.3f, -1.3f}) {
                // The wheel's centre height of 0.36 is half its 0.72 diameter, which puts its
                // lowest point at the origin's height.
                s->parts.push_back(
                    Part(ShapeKind::Wheel, {0.28f, 0.72f, 0.72f}, {x, 0.36f, z}, Palette::kCarDark));
            }
        }
        return s;
    }();
    return shape;
}

// Starts at zero intensity, so the light stays dark until something raises it. The caller's
// positions put it 0.04 above the top of the matching lamp box, at 1.8 against 1.76.
LightSource& AddLight(engine::Object& root, const char* name, const Vec3& at, const engine::Color& color) {
    engine::Object& o = root.world().CreateObject(name, &root);
    o.transform().SetLocalPosition(at);
    auto& light = o.AddComponent<LightSource>();
    light.kind = LightKind::Point;
    light.color = color;
    light.intensity = 0.f;
    light.range = 9.f;
    return light;
}

}  // namespace

void BuildPoliceCar(engine::Object& root) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(1.5f);
    body.SetAngularDrag(0.5f);
    auto& box = root.AddComponent<engine::BoxCollider>();
    // Covers heights 0.11 to 1.41, which takes in the body but leaves the light bar, from 1.6 to
    // 1.76, outside the collision box.
    box.SetCenter({0.f, 0.76f, 0.f});
    box.SetSize({1.85f, 1.3f, 4.1f});
    box.SetMaterial({0.6f, 0.1f});
    AddModel(root, "Model", "police/car", PoliceShape());

    auto& police = root.AddComponent<CarPolice>();
    // Order matters: the first entry is the light that flashes after a hit, so blue has to be
    // added before red.
    police.m_lightArray.emplace_back(
        &AddLight(root, "LightBlue", {-0.3f, 1.8f, -0.2f}, Palette::kPoliceBlue));
    police.m_lightArray.emplace_back(&AddLight(root, "LightRed", {0.3f, 1.8f, -0.2f}, Palette::kLampRed));
    root.SetLayerRecursively(Layers::kProps);
}

}  // namespace Zorvan::Content
