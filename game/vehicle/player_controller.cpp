#include "game/vehicle/player_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/app_state.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/math/rotation.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/edge_roll.h"

namespace Zorvan {

namespace {

constexpr const char* kEmission = "_EmissionColor";
const engine::Color kRearLightRed{1.f, 0.f, 0.f, 1.f};

// The car is on its wheels while its roll reads below 45 or above 315 degrees.
constexpr float kMaxRollDegrees = 45.f;

// Tests the magnitude for a threshold of zero or more, so left and right steering, or forward and
// reverse speed, count alike.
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

// The handlers are registered with this pointer, so both must be removed before the component goes
// away.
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
    // The seats are measured from where the bodies stand now. m_loadCarried is set only
    // afterwards, so Carry and Restore wait until there are seats.
    m_loadCarrier.Seat(transform(), m_loadRBArray);
    m_loadCarried = true;
    if (engine::Rigidbody* body = m_rb.get()) {
        // Kept because a blast overwrites the drag and Revive has to put it back.
        m_startAngularDrag = body->angularDrag();
    }
    // Gives Revive a pose even if the car never gets all its wheels on the ground.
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
    m_headingHeld = false;
    m_stallWatch.Reset();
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
            // at() throws if a couple has fewer trails than wheels; an empty trail reference is
            // just skipped.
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
    } else {
        m_headingHeld = false;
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
        m_headingHeld = false;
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
    const bool allWheelsDown = frontWheelCount == WheelCount(m_frontWheelCoupleArray) &&
                               backWheelCount == WheelCount(m_backWheelCoupleArray);
    if (!allWheelsDown && frontWheelCount + backWheelCount > 0) {
        if (engine::Rigidbody* body = m_rb.get()) {
            body->SetAngularVelocity(
                EdgeRoll::SteadiedEdgeSpin(body->angularVelocity(), car.forward(), car.right(), step));
        }
    }
    if (!onWheels) {
        // In the air the car keeps the heading it left the ground with: the spin a ramp's
        // edge or a kerb gave it dies away instead of growing into a landing off the road.
        // A wheel still on the road's edge would lever the car round it: there the spin goes.
        if (engine::Rigidbody* body = m_rb.get()) {
            const engine::Vec3 up = car.up();
            const engine::Vec3 spin = body->angularVelocity();
            const float damping =
                frontWheelCount + backWheelCount > 0 ? 1.f : std::min(1.f, kAirYawDamping * step);
            body->SetAngularVelocity(spin - up * glm::dot(spin, up) * damping);
        }
        m_stallWatch.Reset();
        m_headingHeld = false;
        m_gameOverTimer -= step;
        if (m_gameOverTimer <= 0.f) {
            manager.LevelFailed();
        }
        return;
    }

    m_gameOverTimer = s.timeBeforeGameOver;
    if (allWheelsDown) {
        m_lastSafePosition = car.position();
        m_lastSafeRotation = car.rotation();
    }

    if (m_stallWatch.Step(step, car.position(), targetSpeed >= kStallAskedSpeed, [&](const engine::Vec3& at) {
            return RoadPoseNear(at).rotation * engine::Vec3(0.f, 0.f, 1.f);
        })) {
        // A car the player does not steer off the wall stays wedged: the attempt is over.
        m_headingHeld = false;
        engine::Log::Info("Car stuck: no headway");
        manager.LevelFailed(kStuckReason);
        return;
    }

    // A rail scraped at an angle takes speed, the harder the angle the more; the engine
    // makes up what it can in the same step.
    const float deflection = RailDeflection();
    if (m_currentSpeed > 0.f) {
        m_currentSpeed = std::max(0.f, m_currentSpeed - ScrapeSpeedLoss(deflection, step));
    }
    const float toTarget = targetSpeed - m_currentSpeed;
    const float a = s.acceleration * step;
    if (toTarget < -a) {
        m_currentSpeed -= a;
    } else if (toTarget > a) {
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

    UndoContactTurn();
    car.Rotate(
        engine::Vec3(
            0.f, s.maxTurnAngle * turnRatio * m_currentSpeed * step + GuideAlongRail(deflection, step), 0.f),
        engine::Space::Self);
    m_heldForward = car.forward();
    m_headingHeld = true;

    // A quarter of the speed pushes the car down onto the road, whichever way it goes.
    // With a wheel over the edge the car rests on one side only, and that push would
    // lever it over the edge: there it keeps the motion along its up axis it has.
    const float sign = m_currentSpeed > 0.f ? 1.f : -1.f;
    if (allWheelsDown) {
        m_rb->SetVelocity((car.forward() - car.up() * 0.25f * sign) * m_currentSpeed);
    } else {
        const engine::Vec3 up = car.up();
        m_rb->SetVelocity(car.forward() * m_currentSpeed + up * glm::dot(m_rb->velocity(), up));
    }
}

void PlayerController::UndoContactTurn() {
    if (!m_headingHeld) {
        return;
    }
    // The world step since the last drive may have turned the car about its up axis: a
    // rail's or a kerb's push, or the uneven grip of a banked road. Only the steering
    // wheel (and the guide) turn a car on its wheels, so that turn is taken back.
    engine::Transform& car = transform();
    const engine::Vec3 up = car.up();
    const engine::Vec3 was = m_heldForward - up * glm::dot(m_heldForward, up);
    const engine::Vec3 now = car.forward() - up * glm::dot(car.forward(), up);
    if (glm::dot(was, was) < 1e-6f || glm::dot(now, now) < 1e-6f) {
        return;
    }
    const float turned = std::atan2(glm::dot(glm::cross(was, now), up), glm::dot(was, now)) * 57.29578f;
    car.Rotate(engine::Vec3(0.f, -turned, 0.f), engine::Space::Self);
}

float PlayerController::RailDeflection() {
    engine::Rigidbody* body = m_rb.get();
    if (body == nullptr) {
        return 0.f;
    }
    const engine::Transform& car = transform();
    const engine::Vec3 up = car.up();
    // On its wheels only the wheel turns the car: the spin a kerb or a rail gives it goes.
    const engine::Vec3 spin = body->angularVelocity();
    body->SetAngularVelocity(spin - up * glm::dot(spin, up));

    std::erase_if(m_rails, [](const engine::Ref<engine::Collider>& rail) { return !rail; });
    if (m_rails.empty() || m_currentSpeed <= 0.f) {
        return 0.f;
    }
    // Where the car actually went in the last step, in its ground plane: a rail it
    // scrapes turns that away from where it points.
    const engine::Vec3 moved = body->velocity() - up * glm::dot(body->velocity(), up);
    const float movedSpeed = glm::length(moved);
    if (movedSpeed < kDeflectionMinSpeed) {
        return 0.f;  // held still against it: nothing to measure
    }
    const engine::Vec3 forward = car.forward();
    const float cosine = std::clamp(glm::dot(moved / movedSpeed, forward), -1.f, 1.f);
    const float off = std::acos(cosine) * 57.29578f;
    return glm::dot(glm::cross(forward, moved), up) > 0.f ? off : -off;
}

float PlayerController::GuideAlongRail(float deflection, float step) const {
    const float off = std::abs(deflection);
    if (m_currentSpeed <= kGuideMinSpeed || off < 0.5f || off > kGuideMaxDegrees) {
        return 0.f;  // running true, or nose-first into the rail: nothing to follow
    }
    const float turn = std::min(off * std::min(1.f, kGuideRate * step), kGuideMaxDegreesPerSecond * step);
    return deflection > 0.f ? turn : -turn;
}

float PlayerController::ScrapeSpeedLoss(float deflection, float step) const {
    const float off = std::abs(deflection) - kScrapeFreeDegrees;
    if (off <= 0.f) {
        return 0.f;
    }
    // The rail holds the car as hard as the engine drives it into the rail: driven at
    // a crawl the car only grinds along it.
    const float drive = std::clamp(targetSpeed / kScrapeFullSpeed, 0.f, 1.f);
    return kScrapeDeceleration * std::sin(std::min(off, 90.f) * 0.017453292f) * drive * step;
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    // A wall beside the road: static, and not ground the wheels stand on.
    const auto groundMask =
        static_cast<std::uint32_t>(AppStateOf(world()).config().game.wheelDetectionLayerMask);
    if (collision.rigidbody == nullptr && collision.collider != nullptr &&
        (groundMask & (1u << collision.collider->object().layer())) == 0u) {
        m_rails.emplace_back(collision.collider);
    }
}

void PlayerController::OnCollisionExit(const engine::Collision& collision) {
    std::erase_if(m_rails, [&](const engine::Ref<engine::Collider>& rail) {
        return !rail || rail.get() == collision.collider;
    });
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
    // Without this, the next Drive would replace the launch with its own velocity.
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
