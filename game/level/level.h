// The level: the component on the root of every level template.
//
// It owns the level's virtual cameras and switches between them as the game state
// changes, knows the car and the dashboard parts, and counts the coins and keys picked up
// in this run. The template must set every field below except captureLevelVCameras and
// the two counters: the five cameras, m_finisher, m_player, wheelTransform,
// leverTransform and speedArrowTransform.
//
// Its handlers are virtual and reached through the events they are subscribed to, so a
// derived level type can replace any of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/vcam/virtual_camera.h"

namespace Zorvan {

class Finisher;
class PlayerController;

// A place on the road and the way along it, for putting the car back after a revive.
struct RoadPose {
    engine::Vec3 position{0.f};
    engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
};

class Level : public engine::Component {
  public:
    // ---- set by the template ----
    engine::Ref<engine::VirtualCamera> m_startVirtualCamera;     // waiting in the menu
    engine::Ref<engine::VirtualCamera> m_levelVirtualCamera;     // driving
    engine::Ref<engine::VirtualCamera> m_finisherVirtualCamera;  // the finisher sequence
    engine::Ref<engine::VirtualCamera> m_levelWonVirtualCamera;
    engine::Ref<engine::VirtualCamera> m_levelFailedVirtualCamera;
    std::vector<engine::Ref<engine::VirtualCamera>> captureLevelVCameras;  // held, unused
    engine::Ref<Finisher> m_finisher;
    engine::Ref<PlayerController> m_player;
    engine::Ref<engine::Object> wheelTransform;       // the on-screen steering wheel
    engine::Ref<engine::Object> leverTransform;       // the speed lever
    engine::Ref<engine::Object> speedArrowTransform;  // the dashboard speed arrow

    // Optional, set by the level's content: the point of the road's centreline nearest
    // a position, facing along the road. Without it a revived car goes back exactly
    // where it last stood on its wheels.
    std::function<RoadPose(const engine::Vec3& near)> m_roadPoseNear;
    // Optional, set by the level's content: how far along the course a position lies,
    // 0 at the car's spawn and 1 at the finish. The HUD's progress gauge shows it.
    std::function<float(const engine::Vec3& at)> m_courseProgressAt;

    // ---- this run ----
    std::int32_t softCurrencyCollected = 0;
    std::int32_t keyCollected = 0;

    engine::VirtualCamera* inGameVirtualCamera() const { return m_levelVirtualCamera.get(); }
    Finisher* finisher() const { return m_finisher.get(); }
    PlayerController* player() const { return m_player.get(); }
    // "LEVEL " and the saved count of levels done.
    std::string displayedName() const;

    void OnCreate() override;
    void OnDestroy() override;
    virtual void OnSoftCurrencyCollected();
    virtual void OnKeyCollected();
    void OnStart() override;
    virtual void StartGame();
    virtual void OnRevive();
    void OnFrame() override {}
    void OnPhysicsStep() override {}
    // Called by the level's content when the car reaches the finisher.
    virtual void StartFinisher();
    virtual void OnLevelEnd(bool isWin);

    void SetGameVirtualCamera();

  private:
    static void MakeCurrent(engine::VirtualCamera* camera);
    void TurnLeverToTheStartSpeed();

    // The failure shot's targets, which a failure clears and a revive gives back.
    engine::Ref<engine::Object> m_failedFollow;
    engine::Ref<engine::Object> m_failedLookAt;
};

}  // namespace Zorvan
