#include "game/vehicle/player_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/app_state.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/math/rotation.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/level/level.h"

namespace Zorvan {

namespace {

constexpr const char* kEmission = "_EmissionColor";
const engine::Color kRearLightRed{1.f, 0.f, 0.f, 1.f};

// The car is on its wheels while its roll reads below 45 or above 315 degrees.
constexpr float kMaxRollDegrees = 45.f;

bool AtOrBeyond(float value, float threshold) {
    return value <= -threshold || value >= threshold;
}

std::int32_t WheelCount(const std::vector<WheelCouple>& couples) {
    std::size_t n = 0;
    for (const WheelCouple& c : couples) {
        n += c.wheelTransformArray.size();
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

void PlayerController::SetTargetSpeedRatio(float ratio) {
    targetSpeed = AppStateOf(world()).config().game.maxSpeed * ratio;
}

void PlayerController::OnCreate() {
    GameManager::onLevelStart.Add(this, &PlayerController::StartGame);
    GameManager::onRevive.Add(this, &PlayerController::Revive);
}

void PlayerController::OnDestroy() {
    GameManager::onLevelStart.Remove(this, &PlayerController::StartGame);
    GameManager::onRevive.Remove(this, &PlayerController::Revive);
}

void PlayerController::OnStart() {
    m_currentSpeed = 0.f;
    m_gameOverTimer = AppStateOf(world()).config().game.timeBeforeGameOver;
    if (ModelRenderer* body = m_bodyRenderer.get()) {
        m_bodyMaterial = body->material();
    }
    if (m_bodyMaterial) {
        m_bodyMaterial->SetColor(kEmission, engine::Color::Black());
    }
    m_rearLightOn = false;
}

void PlayerController::StartGame() {
    if (engine::Rigidbody* body = m_rb.get()) {
        body->SetKinematic(false);
    }
    for (const auto& load : m_loadRBArray) {
        if (engine::Rigidbody* body = load.get()) {
            body->SetKinematic(false);
        }
    }
    m_loadCarrier.Seat(transform(), m_loadRBArray);
    m_loadCarried = true;
    if (engine::Rigidbody* body = m_rb.get()) {
        m_startAngularDrag = body->angularDrag();
    }
    m_lastSafePosition = transform().position();
    m_lastSafeRotation = transform().rotation();
}

void PlayerController::Revive() {
    engine::Rigidbody* body = m_rb.get();
    if (body == nullptr) {
        return;
    }
    const GameSettings& s = AppStateOf(world()).config().game;
    RoadPose pose{m_lastSafePosition, m_lastSafeRotation};
    GameManager* manager = GameManager::Instance();
    if (Level* level = manager != nullptr ? manager->level() : nullptr;
        level != nullptr && level->m_roadPoseNear) {
        pose = level->m_roadPoseNear(m_lastSafePosition);
    }
    engine::Transform& car = transform();
    car.SetPositionAndRotation(pose.position + pose.rotation * engine::Vec3(0.f, kReviveLift, 0.f),
                               pose.rotation);

    // Control as at the start: a blast's pending hand-back and its drag go.
    CancelInvokes();
    canMove = true;
    body->SetAngularDrag(m_startAngularDrag);
    m_gameOverTimer = s.timeBeforeGameOver;
    turnRatio = 0.f;
    SetTargetSpeedRatio(s.startSpeedRatio);
    m_currentSpeed = targetSpeed;
    body->SetVelocity(car.forward() * m_currentSpeed);
    body->SetAngularVelocity(engine::Vec3(0.f));
    if (m_loadCarried) {
        m_loadCarrier.Restore(car);
    }
}

RoadPose PlayerController::RoadPoseNear(const engine::Vec3& position) const {
    GameManager* manager = GameManager::Instance();
    if (Level* level = manager != nullptr ? manager->level() : nullptr;
        level != nullptr && level->m_roadPoseNear) {
        return level->m_roadPoseNear(position);
    }
    // A level without a road description: the car's own heading, where it stands.
    const engine::Vec3 f = transform().forward();
    const engine::Vec3 flat =
        std::abs(f.x) + std::abs(f.z) > 1e-4f ? engine::Vec3(f.x, 0.f, f.z) : engine::Vec3(0.f, 0.f, 1.f);
    return RoadPose{position, engine::LookRotation(flat)};
}

void PlayerController::Free() {
    engine::Rigidbody* body = m_rb.get();
    if (body == nullptr) {
        return;
    }
    engine::Transform& car = transform();
    const RoadPose pose = RoadPoseNear(car.position());
    car.SetPositionAndRotation(pose.position + pose.rotation * engine::Vec3(0.f, kReviveLift, 0.f),
                               pose.rotation);
    m_currentSpeed = 0.f;
    body->SetVelocity(engine::Vec3(0.f));
    body->SetAngularVelocity(engine::Vec3(0.f));
    if (m_loadCarried) {
        m_loadCarrier.Restore(car);
    }
    ++m_freedCount;
    engine::Log::Info("Car freed: no headway");
}

std::int32_t PlayerController::ProbeWheels(std::vector<WheelCouple>& couples, bool drifting,
                                           std::uint32_t groundMask) {
    engine::PhysicsWorld& physics = world().Get<engine::PhysicsWorld>();
    std::int32_t grounded = 0;
    for (WheelCouple& couple : couples) {
        for (std::size_t j = 0; j < couple.wheelTransformArray.size(); ++j) {
            const engine::Vec3 centre = couple.wheelTransformArray[j]->transform().position();
            const bool onGround =
                physics.CheckSphere(centre, kWheelProbeRadius, engine::LayerMask(groundMask));
            if (onGround) {
                ++grounded;
            }
            if (TrailEmitter* trail = couple.wheelTrailArray.at(j).get()) {
                trail->emitting = onGround && drifting;
            }
        }
    }
    return grounded;
}

void PlayerController::SetRearLights(bool on) {
    if (m_bodyMaterial) {
        m_bodyMaterial->SetColor(kEmission, on ? kRearLightRed : engine::Color::Black());
    }
    m_rearLightOn = on;
}

void PlayerController::OnPhysicsStep() {
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->gameState() == GameManager::GameState::InGame) {
        Drive(*manager);
    }
    // The load rides on the car in every state, until a blast or a crash throws it off.
    if (m_loadCarried) {
        if (engine::Rigidbody* body = m_rb.get()) {
            m_loadCarrier.Carry(transform(), body->velocity(), body->angularVelocity(),
                                time().fixedDeltaTime);
        }
    }
}

void PlayerController::Drive(GameManager& manager) {
    const GameSettings& s = AppStateOf(world()).config().game;
    const float step = time().fixedDeltaTime;

    const bool drifting = AtOrBeyond(turnRatio, s.turnRatioForDrifting) &&
                          AtOrBeyond(m_currentSpeed, s.maxSpeed * s.speedForDrifting);
    const auto mask = static_cast<std::uint32_t>(s.wheelDetectionLayerMask);
    frontWheelCount = ProbeWheels(m_frontWheelCoupleArray, drifting, mask);
    backWheelCount = ProbeWheels(m_backWheelCoupleArray, drifting, mask);

    if (!canMove) {
        m_stallWatch.Reset();
        return;
    }

    const float diff = targetSpeed - m_currentSpeed;
    // The lights change only when their state does, so the material is touched once per change.
    const bool braking = diff < 0.f || m_currentSpeed < kRearLightSpeed;
    if (braking != m_rearLightOn) {
        SetRearLights(braking);
    }

    engine::Transform& car = transform();
    const float roll = car.eulerAngles().z;
    const bool onWheels = frontWheelCount >= 1 && backWheelCount >= 1 &&
                          (roll < kMaxRollDegrees || roll > 360.f - kMaxRollDegrees);
    if (!onWheels) {
        // In the air the car keeps the heading it left the ground with: the spin a ramp's
        // edge or a kerb gave it dies away instead of growing into a landing off the road.
        if (engine::Rigidbody* body = m_rb.get()) {
            const engine::Vec3 up = car.up();
            const engine::Vec3 spin = body->angularVelocity();
            body->SetAngularVelocity(spin - up * glm::dot(spin, up) * std::min(1.f, kAirYawDamping * step));
        }
        m_stallWatch.Reset();
        m_gameOverTimer -= step;
        if (m_gameOverTimer <= 0.f) {
            manager.LevelFailed();
        }
        return;
    }

    m_gameOverTimer = s.timeBeforeGameOver;
    if (frontWheelCount == WheelCount(m_frontWheelCoupleArray) &&
        backWheelCount == WheelCount(m_backWheelCoupleArray)) {
        m_lastSafePosition = car.position();
        m_lastSafeRotation = car.rotation();
    }

    if (m_stallWatch.Step(step, car.position(), targetSpeed >= kStallAskedSpeed, [&](const engine::Vec3& at) {
            return RoadPoseNear(at).rotation * engine::Vec3(0.f, 0.f, 1.f);
        })) {
        Free();
        return;
    }

    const float a = s.acceleration * step;
    if (diff < -a) {
        m_currentSpeed -= a;
    } else if (diff > a) {
        m_currentSpeed += a;
    } else {
        m_currentSpeed = targetSpeed;
    }

    if (Level* level = manager.level()) {
        if (engine::Object* arrow = level->speedArrowTransform.get()) {
            const engine::Vec3 e = arrow->transform().localEulerAngles();
            arrow->transform().SetLocalEulerAngles(
                engine::Vec3(e.x, e.y, std::abs(m_currentSpeed) / s.maxSpeed * s.maxSpeedArrowRot));
        }
    }

    car.Rotate(
        engine::Vec3(0.f, s.maxTurnAngle * turnRatio * m_currentSpeed * step + GuideAlongContact(step), 0.f),
        engine::Space::Self);

    // A quarter of the speed pushes the car down onto the road, whichever way it goes.
    const float sign = m_currentSpeed > 0.f ? 1.f : -1.f;
    m_rb->SetVelocity((car.forward() - car.up() * 0.25f * sign) * m_currentSpeed);
}

float PlayerController::GuideAlongContact(float step) {
    engine::Rigidbody* body = m_rb.get();
    if (body == nullptr) {
        return 0.f;
    }
    const engine::Transform& car = transform();
    const engine::Vec3 up = car.up();
    // On its wheels only the wheel turns the car: the spin a kerb or a rail gives it goes.
    const engine::Vec3 spin = body->angularVelocity();
    body->SetAngularVelocity(spin - up * glm::dot(spin, up));

    // Where the car actually went in the last step, in its ground plane: a rail or a kerb
    // it scrapes turns that away from where it points. The nose follows, so the car runs
    // along the rail instead of bouncing off it.
    const engine::Vec3 moved = body->velocity() - up * glm::dot(body->velocity(), up);
    const float movedSpeed = glm::length(moved);
    if (m_currentSpeed <= kGuideMinSpeed || movedSpeed < kGuideMinSpeed) {
        return 0.f;
    }
    const engine::Vec3 forward = car.forward();
    const float cosine = std::clamp(glm::dot(moved / movedSpeed, forward), -1.f, 1.f);
    const float off = std::acos(cosine) * 57.29578f;
    if (off < 0.5f || off > kGuideMaxDegrees) {
        return 0.f;  // running true, or nose-first into a wall: nothing to follow
    }
    const float side = glm::dot(glm::cross(forward, moved), up) > 0.f ? 1.f : -1.f;
    return side * off * std::min(1.f, kGuideRate * step);
}

void PlayerController::Blast() {
    const GameSettings& s = AppStateOf(world()).config().game;
    // The explosion of a failing volume throws the load off; a jump zone's launch does
    // not (the load rides through a jump unless the car tips over or crashes).
    m_loadCarrier.ReleaseAll();
    Blast(s.blastValue, s.blastPosition, s.blastRange, 1.f, s.blastTorqueValue);
}

void PlayerController::Blast(float blastValue, const engine::Vec3& blastPosition, float blastRange,
                             float angularDrag, float blastTorqueValue) {
    canMove = false;
    const engine::Transform& car = transform();
    // The sideways component of the offset is not applied.
    const engine::Vec3 point = car.position() + car.forward() * blastPosition.z + car.up() * blastPosition.y;
    m_rb->AddExplosionForce(blastValue, point, blastRange, 0.f, engine::ForceMode::Force);
    m_rb->SetAngularDrag(angularDrag);
    m_rb->AddTorque(car.right() * blastTorqueValue, engine::ForceMode::Impulse);
    Invoke([this] { CanMoveAgain(); }, kBlastControlLossSeconds);
}

}  // namespace Zorvan
