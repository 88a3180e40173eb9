// CPU particles: emission, bursts, lifetime, start values, colour and size over lifetime,
// gravity and emitter shapes, producing camera-facing quads for the draw list.
//
// The settings are grouped in modules that callers read and write directly
// (`main().startColor = ...`, `colorOverLifetime().color = ...`). The system is advanced
// with `Update(dt, emitterWorld)` by whoever owns it, so it runs on the engine clock and
// is deterministic: the same seed, settings and calls give the same particles. `Play()`
// on a stopped system restarts its cycle and its random sequence from the seed.
//
// Shapes emit in the emitter's local space: a cone opens around local +Y from a disc of
// `radius` at the origin; a sphere emits outwards from inside its radius; a box emits
// +Y from anywhere inside it. Gravity pulls along world -Y.
//
//   ParticleSystem sparks(seed);
//   sparks.main().startLifetime = {0.4f, 0.8f};
//   sparks.emission().bursts = {{0.0f, 30}};
//   sparks.Play();
//   sparks.Update(dt, transform);
//   sparks.BuildGeometry(transform, camRight, camUp, mesh);
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gradient.h"
#include "engine/render/mesh_data.h"

namespace engine {

// A value drawn uniformly from [min, max] for each particle (a constant when equal).
struct RandomRange {
    float min = 0.0f;
    float max = 0.0f;

    RandomRange() = default;
    RandomRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads naturally
    RandomRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace : std::uint8_t {
    Local,  // particles move with the emitter
    World,  // particles stay where they were emitted
};

struct ParticleMainModule {
    float duration = 5.0f;  // length of one emission cycle, seconds
    bool looping = true;
    float startDelay = 0.0f;
    RandomRange startLifetime{5.0f};
    RandomRange startSpeed{5.0f};
    RandomRange startSize{1.0f};
    RandomRange startRotation{0.0f};  // degrees, in the camera plane
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 m/s^2
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
};

struct ParticleBurst {
    float time = 0.0f;  // within the cycle
    int count = 10;
    int cycles = 1;  // how many times it repeats within a cycle
    float interval = 0.01f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShape : std::uint8_t { Sphere, Cone, Box };

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone: half opening angle, degrees
    glm::vec3 boxSize{1.0f};
    float radiusThickness = 1.0f;  // 1: anywhere inside, 0: only on the surface
};

struct ParticleColorModule {
    bool enabled = false;
    Gradient color;  // multiplies the start colour over the particle's life
};

struct ParticleSizeModule {
    bool enabled = false;
    ParticleCurve size;  // multiplies the start size over the particle's life
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f};  // current
    float startSize = 1.0f;
    float size = 1.0f;      // current
    float rotation = 0.0f;  // degrees
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleStop : std::uint8_t { StopEmitting, StopEmittingAndClear };

class ParticleSystem {
  public:
    explicit ParticleSystem(std::uint64_t seed = 1);

    ParticleMainModule& main() { return main_; }
    const ParticleMainModule& main() const { return main_; }
    ParticleEmissionModule& emission() { return emission_; }
    const ParticleEmissionModule& emission() const { return emission_; }
    ParticleShapeModule& shape() { return shape_; }
    const ParticleShapeModule& shape() const { return shape_; }
    ParticleColorModule& colorOverLifetime() { return color_; }
    const ParticleColorModule& colorOverLifetime() const { return color_; }
    ParticleSizeModule& sizeOverLifetime() { return size_; }
    const ParticleSizeModule& sizeOverLifetime() const { return size_; }

    void Play();
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    void Pause();
    void clear();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing, or still showing particles.
    bool isAlive() const { return isEmitting() || !particles_.empty(); }

    // Emits `count` particles now, whatever the emission module says.
    void Emit(int count, const glm::mat4& emitterWorld = glm::mat4(1.0f));
    // Advances by `dt` seconds; particles age and move, then new ones are emitted.
    void Update(float dt, const glm::mat4& emitterWorld = glm::mat4(1.0f));

    std::span<const Particle> particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Seconds since Play() within the current run, start delay included.
    float time() const { return time_; }

    void SetSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Appends camera-facing quads in world space (one per particle, UVs 0..1).
    void BuildGeometry(const glm::mat4& emitterWorld, glm::vec3 cameraRight, glm::vec3 cameraUp,
                       MeshData& out) const;

  private:
    float random01();
    float random(const RandomRange& range);
    glm::vec3 randomInUnitSphere();
    void Spawn(const glm::mat4& emitterWorld);
    void advanceEmission(float dt, const glm::mat4& emitterWorld);

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    ParticleShapeModule shape_;
    ParticleColorModule color_;
    ParticleSizeModule size_;

    std::vector<Particle> particles_;
    std::uint64_t seed_;
    std::uint64_t rng_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float cycleTime_ = 0.0f;
    float rateAccumulator_ = 0.0f;
};

}  // namespace engine
