// The player's car: drives its rigid body directly every physics step while InGame.
//
// Each step it probes which wheels touch the ground, lights the tyre trails while
// drifting, and, unless a blast has taken control away, switches the rear lights, moves
// the current speed towards the target, turns the car by the steering ratio, points the
// dashboard's speed arrow and sets the body's velocity. A car off its wheels (or rolled
// past 45 degrees) for timeBeforeGameOver seconds fails the level. A car on its wheels
// and under control that is asked to drive but makes no headway along the road for a few
// seconds (wedged against a rail or a barrier, and not steered off it) fails the level
// with kStuckReason (StallWatch). On its wheels only the steering ratio turns the car,
// with a slow guide along a rail it touches at a glancing angle: a car nobody steers
// does not follow the road's bends. From the level start
// the load (m_loadRBArray) rides on the car, in every state, until the explosion of a
// failing volume or a crash throws it off (LoadCarrier). A revive puts car and load back.
//
// Inputs written from outside: turnRatio (the steering step, every frame) and the target
// speed through SetTargetSpeedRatio (the level start and the lever). Tuning comes from
// GameConfig::game. The template sets m_rb (the car's body, tagged "Player" like its
// colliders), m_bodyRenderer (its material carries "_EmissionColor"), the two wheel
// couple arrays and m_loadRBArray; m_centerOfMassTransform is optional.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/fwd.h"
#include "game/vehicle/load_carrier.h"
#include "game/vehicle/stall_watch.h"
#include "game/vehicle/wheel_couple.h"
#include "game/view/model_renderer.h"

namespace Zorvan {

class GameManager;
struct RoadPose;

class PlayerController : public engine::Component {
  public:
    // Radius of each wheel's ground probe, in metres.
    static constexpr float kWheelProbeRadius = 0.5f;
    // A blast takes control away for this long (scaled time).
    static constexpr float kBlastControlLossSeconds = 5.f;
    // Below this speed the rear lights are on.
    static constexpr float kRearLightSpeed = 0.5f;
    // A revived car is put this far above the road, and drops onto its wheels.
    static constexpr float kReviveLift = 0.3f;

    // ---- set by the template ----
    engine::Ref<engine::Rigidbody> m_rb;
    engine::Ref<ModelRenderer> m_bodyRenderer;
    engine::Ref<engine::Object> m_centerOfMassTransform;  // held for content
    std::vector<WheelCouple> m_frontWheelCoupleArray;
    std::vector<WheelCouple> m_backWheelCoupleArray;
    std::vector<engine::Ref<engine::Rigidbody>> m_loadRBArray;

    // ---- state ----
    std::shared_ptr<MaterialValues> m_bodyMaterial;  // the body renderer's own material, from start
    bool m_rearLightOn = false;
    std::int32_t frontWheelCount = 0;
    std::int32_t backWheelCount = 0;
    bool canMove = true;
    float turnRatio = 0.f;    // [-1, 1]; positive turns right when moving forward
    float targetSpeed = 0.f;  // m/s; negative is reverse

    float currentSpeed() const { return m_currentSpeed; }
    float gameOverTimer() const { return m_gameOverTimer; }
    // targetSpeed = maxSpeed * ratio; no clamping.
    void SetTargetSpeedRatio(float ratio);

    // A blast with the configured values (a failing end volume).
    void Blast();
    // Control off for 5 s, an explosion force at the car's position offset along its
    // forward (z) and up (y) axes, the angular drag set to `angularDrag`, and a pitching
    // torque impulse about the car's right axis.
    void Blast(float blastValue, const engine::Vec3& blastPosition, float blastRange, float angularDrag,
               float blastTorqueValue);
    void CanMoveAgain() { canMove = true; }
    // Subscribed to GameManager::onLevelStart: hands the car and its load to physics.
    void StartGame();
    // Subscribed to GameManager::onRevive: puts the car back on the road where it last
    // stood on all its wheels (snapped to the road's centreline when the level knows it,
    // see Level::m_roadPoseNear), upright, at the start speed, with control, the
    // game-over timer, the angular drag and the load as they were at the start.
    void Revive();
    StallWatch& stallWatch() { return m_stallWatch; }
    // After the car is moved or turned by hand while it drives: the next step takes its
    // heading as it stands instead of undoing the turn as a contact's.
    void KeepHeadingAsSet() { m_headingHeld = false; }
    // Why a wedged car failed the level, as the lose popup shows it.
    static constexpr const char* kStuckReason = "Stuck against the rail!";
    // The car's nose turns towards where a rail deflects it, at this share of the angle
    // per second but no faster than kGuideMaxDegreesPerSecond, for glancing deflections up
    // to kGuideMaxDegrees, above kGuideMinSpeed. The rate is well below what the road's
    // bends need, so the guide smooths a scrape but never drives a bend by itself.
    static constexpr float kGuideRate = 2.f;
    static constexpr float kGuideMaxDegreesPerSecond = 2.f;
    static constexpr float kGuideMaxDegrees = 10.f;
    static constexpr float kGuideMinSpeed = 1.f;
    // Scraping a rail slows the car by kScrapeDeceleration (m/s^2) times the sine of the
    // angle beyond kScrapeFreeDegrees: a glancing touch costs little, a car driven into
    // the rail loses more than the engine gives and stops against it. A car asked for a
    // crawl (a target speed below kScrapeFullSpeed, m/s) is held less and grinds along.
    static constexpr float kScrapeFreeDegrees = 2.f;
    static constexpr float kScrapeDeceleration = 120.f;
    static constexpr float kScrapeFullSpeed = 4.f;
    // Below this speed over the ground (m/s) the deflection is not measured.
    static constexpr float kDeflectionMinSpeed = 0.2f;
    // Per second, the share of its spin about its up axis a car in the air loses.
    static constexpr float kAirYawDamping = 4.f;
    // Below this target speed (m/s) the car is not asked to move, and is not watched.
    static constexpr float kStallAskedSpeed = 1.f;

    // The load bodies still riding on the car.
    std::size_t seatedLoadCount() const { return m_loadCarrier.seatedCount(); }

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    // Count the static walls (not ground) the car touches: the rails it may scrape.
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

  private:
    // Counts the grounded wheels of the couples and sets each trail to grounded && drifting.
    std::int32_t ProbeWheels(std::vector<WheelCouple>& couples, bool drifting, std::uint32_t groundMask);
    void SetRearLights(bool on);
    // The road's centreline nearest `position`, facing along it (the level's
    // m_roadPoseNear), or the car's own heading there on a level without one.
    RoadPose RoadPoseNear(const engine::Vec3& position) const;
    // Takes away the spin contacts gave the car about its up axis and returns, while it
    // touches a rail, the signed angle in degrees from where it points to where the last
    // step moved it (positive: deflected to the right); 0 without a rail.
    float RailDeflection();
    // The turn, in degrees for this step, that aligns the nose with a rail it scrapes.
    float GuideAlongRail(float deflection, float step) const;
    // The speed, m/s for this step, a scrape at that deflection takes.
    float ScrapeSpeedLoss(float deflection, float step) const;
    // Takes back the turn about the up axis the last world step gave the car.
    void UndoContactTurn();
    // The driving part of a physics step, while InGame.
    void Drive(GameManager& manager);

    float m_currentSpeed = 0.f;
    engine::Vec3 m_currentForward{0.f, 0.f, 1.f};  // held
    float m_gameOverTimer = 0.f;

    LoadCarrier m_loadCarrier;
    StallWatch m_stallWatch;
    // The heading the last driving step left the car with, while it drove step after step.
    engine::Vec3 m_heldForward{0.f, 0.f, 1.f};
    bool m_headingHeld = false;
    std::vector<engine::Ref<engine::Collider>> m_rails;  // touched now
    bool m_loadCarried = false;                          // handed to physics at the level start
    float m_startAngularDrag = 0.f;
    // Where the car last stood on all its wheels, upright, under control.
    engine::Vec3 m_lastSafePosition{0.f};
    engine::Quat m_lastSafeRotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace Zorvan
