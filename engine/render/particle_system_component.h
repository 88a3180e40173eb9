// A particle effect on a scene object: the low-level ParticleSystem run on the engine
// clock at the object's pose, drawn as camera-facing quads.
//
// The system advances once a frame in OnLateFrame (after tweens have moved things) by
// the scaled frame time, or the unscaled one with `useUnscaledTime`. With `playOnEnable`
// it restarts each time the component is enabled. The modules are read and written
// through `system()` or the shortcuts (`main().startColor = ...`). Without a material
// it draws with the built-in "Particles/Alpha". Seeds come from the RenderSystem in
// creation order, so runs are repeatable and two effects do not move in step.
//
// A looping system that no enabled camera can see (its reach, the farthest its particles
// get, lies outside every view volume) and that no camera is near is not advanced: it
// costs nothing off-screen. When it is seen again it replays the frames it missed, so it
// is what running all along would have given (with a fixed frame time, bit for bit);
// after more than kExactReplaySeconds away it restarts and replays one particle
// lifetime instead, which looks the same and bounds the work.
//
//   auto& sparks = car.AddComponent<ParticleSystemComponent>();
//   sparks.playOnEnable = false;
//   sparks.emission().bursts = {{0.f, 40}};
//   sparks.Play();
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/render/fwd.h"
#include "engine/render/particle_system.h"

namespace engine {

class ParticleSystemComponent : public Component {
  public:
    bool playOnEnable = true;
    bool useUnscaledTime = false;
    std::shared_ptr<const Material> material;  // null: the built-in "Particles/Alpha"
    int sortingOrder = 0;
    // Set by a canvas graphic that draws this system on the UI; the scene renderer skips it.
    bool drawnByCanvas = false;

    ParticleSystem& system() { return system_; }
    const ParticleSystem& system() const { return system_; }
    ParticleMainModule& main() { return system_.main(); }
    ParticleEmissionModule& emission() { return system_.emission(); }
    ParticleShapeModule& shape() { return system_.shape(); }
    ParticleColorModule& colorOverLifetime() { return system_.colorOverLifetime(); }
    ParticleSizeModule& sizeOverLifetime() { return system_.sizeOverLifetime(); }

    void Play() { system_.Play(); }
    void Stop(ParticleStop how = ParticleStop::StopEmitting) { system_.Stop(how); }
    void Pause() { system_.Pause(); }
    void Clear() { system_.clear(); }
    void Emit(int count) { system_.Emit(count, transform().localToWorldMatrix()); }
    bool isPlaying() const { return system_.isPlaying(); }
    bool isEmitting() const { return system_.isEmitting(); }
    bool isAlive() const { return system_.isAlive(); }
    std::size_t particleCount() const { return system_.particleCount(); }
    // Frames skipped off-screen and not yet replayed.
    std::int64_t framesMissed() const { return missedFrames_; }
    // The radius around the object its particles stay within, in world units.
    float Reach() const;

    // Cameras nearer than this to a system's reach keep it running, so an effect just
    // behind the view is already alive when the camera turns to it.
    static constexpr float kNearDistance = 25.f;
    // The longest absence replayed frame by frame.
    static constexpr double kExactReplaySeconds = 10.0;

    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;

  private:
    bool Unseen() const;
    void CatchUp();

    ParticleSystem system_;
    double missedSeconds_ = 0.0;
    std::int64_t missedFrames_ = 0;
};

}  // namespace engine
