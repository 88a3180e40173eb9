#include "engine/render/particle_system_component.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/frustum.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// The view volumes and positions of the enabled cameras, worked out once a frame for
// every particle system's visibility test.
class ParticleViewers final : public WorldService {
  public:
    struct Viewer {
        Frustum frustum;
        Vec3 position;
    };

    explicit ParticleViewers(World& world) : world_(world) {}

    const std::vector<Viewer>& Current() {
        const std::int64_t frame = world_.time().frameCount;
        if (frame != frame_) {
            frame_ = frame;
            viewers_.clear();
            for (CameraComponent* camera : world_.Get<RenderSystem>().cameras()) {
                viewers_.push_back(
                    {Frustum::FromClip(camera->projectionMatrix() * camera->worldToCameraMatrix()),
                     camera->transform().position()});
            }
        }
        return viewers_;
    }

  private:
    World& world_;
    std::int64_t frame_ = -1;
    std::vector<Viewer> viewers_;
};

float Largest(const RandomRange& r) {
    return std::max(std::abs(r.min), std::abs(r.max));
}

}  // namespace

void ParticleSystemComponent::OnCreate() {
    system_.SetSeed(world().Get<RenderSystem>().NextSeed());
}

void ParticleSystemComponent::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
    if (playOnEnable) {
        system_.Stop(ParticleStop::StopEmittingAndClear);
        system_.Play();
    }
}

void ParticleSystemComponent::OnLateFrame() {
    if (!system_.isPlaying() && system_.particleCount() == 0) {
        missedFrames_ = 0;
        missedSeconds_ = 0.0;
        return;  // stopped and empty: nothing moves, nothing to emit
    }
    const Time& t = time();
    const float dt = useUnscaledTime ? t.unscaledDeltaTime : t.frameDeltaTime;
    if (Unseen()) {
        missedSeconds_ += dt;
        ++missedFrames_;
        return;
    }
    CatchUp();
    system_.Update(dt, transform().localToWorldMatrix());
}

float ParticleSystemComponent::Reach() const {
    const ParticleMainModule& m = system_.main();
    const ParticleShapeModule& shape = system_.shape();
    const float speed = std::max(m.simulationSpeed, 0.f);
    const float life = Largest(m.startLifetime) * speed;
    float start = 0.f;
    if (shape.enabled) {
        start = shape.shape == ParticleShape::Box ? 0.5f * glm::length(shape.boxSize) : shape.radius;
    }
    const float fall = 0.5f * 9.81f * std::abs(m.gravityModifier) * life * life;
    const float local = start + Largest(m.startSpeed) * life + fall + Largest(m.startSize);
    return local * MaxAxisScale(transform().localToWorldMatrix());
}

bool ParticleSystemComponent::Unseen() const {
    // Only a looping system runs on indefinitely; a burst plays out where it was started.
    if (!system_.main().looping || !system_.isPlaying()) {
        return false;
    }
    const std::vector<ParticleViewers::Viewer>& viewers = world().Get<ParticleViewers>().Current();
    if (viewers.empty()) {
        return false;  // nothing decides what is seen
    }
    const Vec3 centre = transform().position();
    const float reach = Reach();
    for (const ParticleViewers::Viewer& v : viewers) {
        if (glm::distance(v.position, centre) < reach + kNearDistance ||
            v.frustum.SphereVisible(centre, reach)) {
            return false;
        }
    }
    return true;
}

void ParticleSystemComponent::CatchUp() {
    if (missedFrames_ == 0) {
        return;
    }
    // Replayed at the mean frame time of the missed frames: with a fixed frame time that
    // is each frame's own, so the result is what running all along would have given.
    const auto step = static_cast<float>(missedSeconds_ / static_cast<double>(missedFrames_));
    std::int64_t frames = missedFrames_;
    missedFrames_ = 0;
    missedSeconds_ = 0.0;
    if (step <= 0.f) {
        return;
    }
    if (static_cast<double>(frames) * step > kExactReplaySeconds) {
        // Every particle alive now was born within the last lifetime: start afresh and
        // replay only that, which bounds the work of a long absence.
        const float lifetime = Largest(system_.main().startLifetime);
        system_.Stop(ParticleStop::StopEmittingAndClear);
        system_.Play();
        frames = static_cast<std::int64_t>(std::ceil(lifetime / step)) + 1;
    }
    const Mat4 world = transform().localToWorldMatrix();
    for (std::int64_t i = 0; i < frames; ++i) {
        system_.Update(step, world);
    }
}

void ParticleSystemComponent::OnDisable() {
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
