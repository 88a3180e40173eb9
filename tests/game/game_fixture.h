// A main scene in miniature on the manual clock: the application object, a game manager
// and a small level template built in code (five cameras, a dashboard, a flat ground on
// the "Ground" layer and a car with four wheels and their trails).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vcam/virtual_camera.h"
#include "game/game_manager.h"
#include "game/level/finisher.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "tests/app/app_fixture.h"

namespace Zorvan::test {

inline constexpr int kGroundLayer = 8;
inline const engine::Color kRed{1.f, 0.f, 0.f, 1.f};

inline engine::Object& Child(engine::Object& parent, const std::string& name,
                             engine::Vec3 localPosition = {}) {
    engine::Object& o = parent.world().CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPosition);
    return o;
}

// The car: a 2 x 1 x 4 m box whose wheels sit 0.3 m below its centre, so resting on the
// ground (centre at y = 0.5) its wheel probes reach the ground.
inline PlayerController& BuildCar(engine::Object& car) {
    car.SetTag("Player");
    car.transform().SetLocalPosition(engine::Vec3(0.f, 0.5f, 0.f));
    car.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(2.f, 1.f, 4.f));
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(1000.f);
    body.SetKinematic(true);
    auto& renderer = car.AddComponent<ModelRenderer>();
    renderer.sharedMaterial = MaterialValues::Named("paint");
    auto& controller = car.AddComponent<PlayerController>();
    controller.m_rb = &body;
    controller.m_bodyRenderer = &renderer;
    auto couple = [&](const char* left, const char* right, float z) {
        WheelCouple c;
        for (auto [name, x] : {std::pair{left, -0.9f}, std::pair{right, 0.9f}}) {
            engine::Object& wheel = Child(car, name, engine::Vec3(x, -0.3f, z));
            c.wheelTransformArray.emplace_back(&wheel);
            c.wheelTrailArray.emplace_back(&wheel.AddComponent<TrailEmitter>());
        }
        return c;
    };
    controller.m_frontWheelCoupleArray.push_back(couple("FL", "FR", 1.5f));
    controller.m_backWheelCoupleArray.push_back(couple("RL", "RR", -1.5f));
    return controller;
}

inline void BuildLevel(engine::Object& root) {
    auto& level = root.AddComponent<Level>();
    auto camera = [&](const char* name) {
        return engine::Ref<engine::VirtualCamera>(&Child(root, name).AddComponent<engine::VirtualCamera>());
    };
    level.m_startVirtualCamera = camera("StartCam");
    level.m_levelVirtualCamera = camera("DriveCam");
    level.m_finisherVirtualCamera = camera("FinisherCam");
    level.m_levelWonVirtualCamera = camera("WonCam");
    level.m_levelFailedVirtualCamera = camera("FailedCam");
    level.m_finisher = &Child(root, "Finisher").AddComponent<Finisher>();
    level.wheelTransform = &Child(root, "Wheel");
    level.leverTransform = &Child(root, "Lever");
    level.speedArrowTransform = &Child(root, "SpeedArrow");

    engine::Object& ground = Child(root, "Ground", engine::Vec3(0.f, -0.5f, 0.f));
    ground.SetLayer(kGroundLayer);
    ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(40.f, 1.f, 400.f));

    level.m_player = &BuildCar(Child(root, "Car"));
    engine::Object* car = root.Find("Car");
    level.m_levelFailedVirtualCamera->SetFollow(car);
    level.m_levelFailedVirtualCamera->SetLookAt(car);
}

struct GameFixture : AppFixture {
    std::vector<int> instantiations;  // level template index, per instantiation

    GameFixture() {
        engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
        GameSettings& g = config->game;
        g.wheelDetectionLayerMask = static_cast<std::int32_t>(engine::LayerMask::Of(kGroundLayer).value);
        g.timeBeforeGameOver = 0.51f;
        g.maxTurnAngle = 3.f;
        g.maxWheelRot = 90.f;
        g.acceleration = 12.f;  // 0.2 m/s per step at 60 Hz
        g.startSpeedRatio = 0.5f;
        g.maxSpeed = 20.f;
        g.maxLeverRot = 30.f;
        g.maxSpeedArrowRot = 120.f;
        g.turnRatioForDrifting = 0.5f;
        g.speedForDrifting = 0.25f;  // 5 m/s
        g.blastValue = 2.0e6f;       // newtons over one step on a 1000 kg car
        g.blastTorqueValue = 2000.f;
        g.blastPosition = engine::Vec3(0.f, -1.f, -2.f);
        g.blastRange = 10.f;
        config->meta.softGainPerCollectible = 2;
        config->meta.onBoardingGameLevelToSkipCount = 1;
        Launch();
        Frames(3);
    }

    // Puts `count` level templates in the catalog; each records its instantiation.
    void CatalogLevels(int count, void (*build)(engine::Object&) = &BuildLevel) {
        assets->gameLevels.clear();
        for (int i = 0; i < count; ++i) {
            assets->gameLevels.push_back(
                engine::MakeTemplate("Level" + std::to_string(i), [this, i, build](engine::Object& root) {
                    instantiations.push_back(i);
                    build(root);
                }));
        }
    }

    GameManager& CreateManager() { return world->CreateObject("GameManager").AddComponent<GameManager>(); }

    // A manager that has loaded the first level (three frames), state InMenu.
    Level& LoadedLevel() {
        if (assets->gameLevels.empty()) {
            CatalogLevels(1);
        }
        CreateManager();
        Frames(3);
        EXPECT_NE(GameManager::Instance()->level(), nullptr);
        return *GameManager::Instance()->level();
    }

    GameManager& manager() { return *GameManager::Instance(); }
    engine::PhysicsWorld& physics() { return world->Get<engine::PhysicsWorld>(); }
};

// A rotation about the forward axis whose Euler roll reads back as exactly `degrees`
// (found by nudging the quaternion's w a few units in the last place).
inline engine::Quat RollReadingExactly(float degrees) {
    const engine::Quat start = engine::AngleAxis(degrees, engine::kForward);
    for (int ulps = 0; ulps < 4000; ++ulps) {
        for (float direction : {1.f, -1.f}) {
            engine::Quat q = start;
            for (int i = 0; i < ulps; ++i) {
                q.w = std::nextafter(q.w, direction * 2.f);
            }
            if (engine::ToEuler(q).z == degrees) {
                return q;
            }
        }
    }
    ADD_FAILURE() << "no rotation reads a roll of exactly " << degrees;
    return start;
}

}  // namespace Zorvan::test
