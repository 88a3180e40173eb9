#include "content/templates/car_template.h"

#include <memory>
#include <string>

#include "content/art/car_outfit.h"
#include "content/templates/car_effects.h"
#include "content/templates/layers.h"
#include "content/templates/motion.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/vehicle/player_controller.h"
#include "game/vehicle/win_brake.h"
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

// A chunky pickup: a rounded body, the cabin forward, an open bed behind it for the load.
const std::shared_ptr<const ModelShape>& BodyShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        const auto rounded = [](Vec3 size, Vec3 at, engine::Color c, float radius) {
            ShapePart p = Part(ShapeKind::RoundedBox, size, at, c);
            p.radius = radius;
            return p;
        };
        const engine::Color paint = Palette::kCarRed;
        const engine::Color dark = Palette::kCarDark;
        auto s = std::make_shared<ModelShape>();
        s->parts = {
            rounded({1.8f, 0.55f, 3.9f}, {0.f, 0.75f, 0.f}, paint, 0.2f),
            rounded({1.5f, 0.56f, 1.35f}, {0.f, 1.3f, 0.32f}, Palette::kGlass, 0.16f),
            rounded({1.58f, 0.1f, 1.2f}, {0.f, 1.6f, 0.28f}, paint, 0.05f),
            // Pillars between the windows.
            Part(ShapeKind::Box, {1.54f, 0.5f, 0.1f}, {0.f, 1.3f, -0.3f}, paint),
            Part(ShapeKind::Box, {1.54f, 0.5f, 0.08f}, {0.f, 1.3f, 0.38f}, paint),
            // The bed: floor, walls and tailgate.
            Part(ShapeKind::Box, {1.56f, 0.04f, 1.5f}, {0.f, 1.04f, -1.15f}, dark),
            Part(ShapeKind::Box, {0.12f, 0.3f, 1.55f}, {-0.84f, 1.17f, -1.15f}, paint),
            Part(ShapeKind::Box, {0.12f, 0.3f, 1.55f}, {0.84f, 1.17f, -1.15f}, paint),
            Part(ShapeKind::Box, {1.8f, 0.3f, 0.12f}, {0.f, 1.17f, -1.9f}, paint),
            // A stripe down the hood, bumpers, lamps and a grille.
            Part(ShapeKind::Box, {0.36f, 0.02f, 1.0f}, {0.f, 1.03f, 1.4f}, Palette::kPoliceWhite),
            Part(ShapeKind::Box, {1.9f, 0.22f, 0.25f}, {0.f, 0.55f, 1.95f}, dark),
            Part(ShapeKind::Box, {1.9f, 0.22f, 0.25f}, {0.f, 0.55f, -1.95f}, dark),
            Part(ShapeKind::Box, {0.7f, 0.16f, 0.05f}, {0.f, 0.82f, 1.96f}, dark),
            Part(ShapeKind::Box, {0.35f, 0.14f, 0.06f}, {-0.6f, 0.85f, 1.96f}, Palette::kLampWhite),
            Part(ShapeKind::Box, {0.35f, 0.14f, 0.06f}, {0.6f, 0.85f, 1.96f}, Palette::kLampWhite),
            // Wheel arches.
            Part(ShapeKind::Box, {1.86f, 0.12f, 0.95f}, {0.f, D::kWheelRadius + 0.42f, D::kFrontAxle}, dark),
            Part(ShapeKind::Box, {1.86f, 0.12f, 0.95f}, {0.f, D::kWheelRadius + 0.42f, D::kRearAxle}, dark)};
        return s;
    }();
    return shape;
}

// A model of their own, so the braking glow lights the lamps and not the whole body.
const std::shared_ptr<const ModelShape>& RearLightShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        s->parts = {Part(ShapeKind::Box, {0.4f, 0.14f, 0.06f}, {-0.6f, 0.85f, -1.96f}, Palette::kLampRed),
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
    // Over the cabin and the front of the bed: the car's handling over jumps was tuned on it.
    AddBox(cabin, {0.f, 1.27f, -0.25f}, {1.5f, 0.5f, 1.9f}, kBodySurface);
    AddModel(car, "Model", "car/body", BodyShape());
    ModelRenderer& rearLights = AddModel(car, "RearLights", "car/rear_lights", RearLightShape(), "car_paint");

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
    controller.m_bodyRenderer = &rearLights;
    controller.m_centerOfMassTransform = &centre;
    controller.m_frontWheelCoupleArray.push_back(couple("WheelFL", "WheelFR", D::kFrontAxle));
    controller.m_backWheelCoupleArray.push_back(couple("WheelRL", "WheelRR", D::kRearAxle));
    // The wheels' looks roll with the car, and the front ones steer with it.
    for (const auto* couples : {&controller.m_frontWheelCoupleArray, &controller.m_backWheelCoupleArray}) {
        const bool front = couples == &controller.m_frontWheelCoupleArray;
        for (const WheelCouple& c : *couples) {
            for (const engine::Ref<engine::Object>& w : c.wheelTransformArray) {
                auto& motion = w->child(0).AddComponent<WheelMotion>();
                motion.radius = D::kWheelRadius;
                motion.steers = front;
                motion.car = &controller;
            }
        }
    }
    // A won car stops on the road, in the win shot, instead of coasting off its end.
    car.AddComponent<WinBrake>().m_rb = &body;
    AddBlobShadow(car, 2.3f, 4.4f);
    BuildCarEffects(car, controller);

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
    // The equipped shop items dress the car once its own look is in place.
    car.AddComponent<Art::CarOutfit>();

    // The load rides on the cab's roof as bodies of its own: children of a moving body
    // would be teleported with it every step.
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
