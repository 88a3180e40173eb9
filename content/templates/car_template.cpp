#include "content/templates/car_template.h"

#include <memory>
#include <string>

#include "content/templates/layers.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/vehicle/player_controller.h"
#include "game/view/trail_emitter.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;
using D = CarDimensions;

// The controller sets the car's velocity every step it is on its wheels, so friction
// there would only tip the car forward; a little of it slows a car that coasts after a
// blast or at the end of a run.
constexpr engine::PhysicMaterial kWheelSurface{0.15f, 0.f};
constexpr engine::PhysicMaterial kBodySurface{0.f, 0.1f};
// The load is carried by the controller; once thrown off, a crate should come to rest
// on the road rather than slide along it for ever.
constexpr engine::PhysicMaterial kCrateSurface{0.6f, 0.1f};

const std::shared_ptr<const ModelShape>& BodyShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        ShapePart body =
            Part(ShapeKind::RoundedBox, {1.8f, 0.55f, 3.9f}, {0.f, 0.75f, 0.f}, Palette::kCarRed);
        body.radius = 0.18f;
        ShapePart cabin =
            Part(ShapeKind::RoundedBox, {1.5f, 0.5f, 1.9f}, {0.f, 1.27f, -0.25f}, Palette::kGlass);
        cabin.radius = 0.15f;
        s->parts = {body,
                    cabin,
                    Part(ShapeKind::Box, {1.56f, 0.08f, 1.7f}, {0.f, 1.53f, -0.25f}, Palette::kCarRed),
                    Part(ShapeKind::Box, {1.9f, 0.22f, 0.25f}, {0.f, 0.55f, 1.95f}, Palette::kCarDark),
                    Part(ShapeKind::Box, {1.9f, 0.22f, 0.25f}, {0.f, 0.55f, -1.95f}, Palette::kCarDark),
                    Part(ShapeKind::Box, {0.35f, 0.14f, 0.06f}, {-0.6f, 0.85f, 1.96f}, Palette::kLampWhite),
                    Part(ShapeKind::Box, {0.35f, 0.14f, 0.06f}, {0.6f, 0.85f, 1.96f}, Palette::kLampWhite),
                    Part(ShapeKind::Box, {0.4f, 0.14f, 0.06f}, {-0.6f, 0.85f, -1.96f}, Palette::kLampRed),
                    Part(ShapeKind::Box, {0.4f, 0.14f, 0.06f}, {0.6f, 0.85f, -1.96f}, Palette::kLampRed)};
        return s;
    }();
    return shape;
}

const std::shared_ptr<const ModelShape>& WheelShape() {
    static const std::shared_ptr<const ModelShape> shape =
        SinglePart(Part(ShapeKind::Wheel, {0.28f, D::kWheelRadius * 2.f, D::kWheelRadius * 2.f}, Vec3(0.f),
                        Palette::kCarDark));
    return shape;
}

const std::shared_ptr<const ModelShape>& CrateShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        s->parts = {Part(ShapeKind::Box, {0.6f, 0.6f, 0.6f}, Vec3(0.f), Palette::kWood),
                    Part(ShapeKind::Box, {0.62f, 0.1f, 0.62f}, {0.f, 0.2f, 0.f}, Palette::kWoodDark),
                    Part(ShapeKind::Box, {0.62f, 0.1f, 0.62f}, {0.f, -0.2f, 0.f}, Palette::kWoodDark)};
        return s;
    }();
    return shape;
}

engine::Object& Child(engine::Object& parent, const std::string& name, const Vec3& localPosition) {
    engine::Object& o = parent.world().CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPosition);
    return o;
}

engine::BoxCollider& AddBox(engine::Object& o, const Vec3& center, const Vec3& size,
                            const engine::PhysicMaterial& surface) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    box.SetMaterial(surface);
    return box;
}

}  // namespace

PlayerController& BuildCar(engine::Object& rig) {
    engine::Object& car = Child(rig, "Car", Vec3(0.f));

    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(D::kMass);
    // Damps the spins bumps and kerbs give the body; a blast sets its own value.
    body.SetAngularDrag(D::kAngularDrag);
    body.SetKinematic(true);  // the level start hands it to physics
    body.SetSleepingAllowed(false);

    engine::Object& hull = Child(car, "Body", Vec3(0.f));
    AddBox(hull, {0.f, 0.75f, 0.f}, {1.8f, 0.55f, 3.9f}, kBodySurface);
    engine::Object& cabin = Child(car, "Cabin", Vec3(0.f));
    AddBox(cabin, {0.f, 1.27f, -0.25f}, {1.5f, 0.5f, 1.9f}, kBodySurface);
    ModelRenderer& bodyModel = AddModel(car, "Model", "car/body", BodyShape(), "car_paint");

    engine::Object& centre = Child(car, "CenterOfMass", D::kCenterOfMass);
    body.SetCenterOfMass(D::kCenterOfMass);

    const auto wheel = [&](const char* name, float x, float z) {
        engine::Object& w = Child(car, name, {x, D::kWheelRadius, z});
        auto& sphere = w.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(D::kWheelRadius);
        sphere.SetMaterial(kWheelSurface);
        AddModel(w, "Model", "car/wheel", WheelShape());
        engine::Object& trail = Child(w, "Trail", {0.f, -D::kWheelRadius + 0.02f, 0.f});
        auto& emitter = trail.AddComponent<TrailEmitter>();
        emitter.emitting = false;
        return std::pair<engine::Ref<engine::Object>, engine::Ref<TrailEmitter>>(&w, &emitter);
    };
    const auto couple = [&](const char* left, const char* right, float z) {
        WheelCouple c;
        for (auto [name, x] : {std::pair{left, -D::kTrackHalf}, std::pair{right, D::kTrackHalf}}) {
            auto [w, trail] = wheel(name, x, z);
            c.wheelTransformArray.push_back(w);
            c.wheelTrailArray.push_back(trail);
        }
        return c;
    };

    auto& controller = car.AddComponent<PlayerController>();
    controller.m_rb = &body;
    controller.m_bodyRenderer = &bodyModel;
    controller.m_centerOfMassTransform = &centre;
    controller.m_frontWheelCoupleArray.push_back(couple("WheelFL", "WheelFR", D::kFrontAxle));
    controller.m_backWheelCoupleArray.push_back(couple("WheelRL", "WheelRR", D::kRearAxle));

    // The whole car, colliders included, carries the tag: coins test the collider's tag,
    // the other volumes the body's.
    car.SetLayerRecursively(Layers::kCar);
    const auto tag = [](auto& self, engine::Object& o) -> void {
        o.SetTag("Player");
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            self(self, o.child(i));
        }
    };
    tag(tag, car);

    // The load rides on the roof as bodies of its own: children of a moving body would be
    // teleported with it every step.
    engine::Object& load = Child(rig, "Load", Vec3(0.f));
    load.SetLayer(Layers::kProps);
    int index = 0;
    for (const Vec3& at : {Vec3(-0.36f, 1.87f, -0.45f), Vec3(0.36f, 1.87f, -0.1f)}) {
        engine::Object& crate = Child(load, "Crate" + std::to_string(index++), at);
        crate.SetLayer(Layers::kProps);
        auto& crateBody = crate.AddComponent<engine::Rigidbody>();
        crateBody.SetMass(D::kLoadMass);
        crateBody.SetKinematic(true);
        AddBox(crate, Vec3(0.f), {0.6f, 0.6f, 0.6f}, kCrateSurface);
        AddModel(crate, "Model", "car/crate", CrateShape());
        controller.m_loadRBArray.emplace_back(&crateBody);
    }
    return controller;
}

}  // namespace Zorvan::Content
