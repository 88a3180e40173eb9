/*
 * Simulates particles on the CPU and turns them into quads. Update ages and moves the live
 * particles, drops the expired ones, lets advanceEmission add new ones through Emit and Spawn, and
 * finally derives each current colour and size; BuildGeometry only reads the outcome. Every random
 * value comes from the single state rng_, so the order and number of draws are part of the result
 * for a seed. Positions are kept in the emitter's space or the world's, as main_.simulationSpace
 * says, and Spawn, Update and BuildGeometry must agree on which.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Keeps the loop in advanceEmission finite: a looping cycle of zero length would give steps of 0
// and never use up the remaining time.
constexpr float kMinDuration = 0.01f;

// The emitter's rotation without its scale: speeds and gravity are not scaled.
glm::mat3 rotationOf(const glm::mat4& m) {
    glm::mat3 r(m);
    for (int i = 0; i < 3; ++i) {
        const float length = glm::length(r[i]);
        // An axis scaled to zero has no direction left, so its column becomes zero instead of
        // dividing by zero.
        r[i] = length > 0.0f ? r[i] / length : glm::vec3(0.0f);
    }
    return r;
}

}  // namespace

ParticleSystem::ParticleSystem(std::uint64_t seed) : seed_(seed), rng_(seed) {}

float ParticleSystem::random01() {
    // splitmix64: tiny, fast and good enough for visual noise; reproducible from the seed.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits and divides by 2^24. A float holds each such value exactly, so the
    // result can be 0 but never rounds up to 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

// A constant range takes no draw, so turning a constant into a real range shifts every later
// random value for the same seed.
float ParticleSystem::random(const RandomRange& range) {
    return range.min == range.max ? range.min : range.min + (range.max - range.min) * random01();
}

glm::vec3 ParticleSystem::randomInUnitSphere() {
    // Direction uniform on the sphere, radius giving uniform density in the volume.
    const float z = random01() * 2.0f - 1.0f;
    const float a = random01() * 2.0f * std::numbers::pi_v<float>;
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 dir(s * std::cos(a), z, s * std::sin(a));
    const float thickness = std::clamp(shape_.radiusThickness, 0.0f, 1.0f);
    const float inner = 1.0f - thickness;
    // Volume grows with the cube of the radius, hence the cube root. With thickness 1, inner is 0
    // and a draw of 0.125 gives r = 0.5; with thickness 0.5 the radii run from 0.5 to 1; with 0, r
    // is 1.
    const float r = std::cbrt(inner * inner * inner + (1.0f - inner * inner * inner) * random01());
    return dir * r;
}

// Resuming from a pause keeps the clocks and the random sequence, and a call while playing changes
// nothing. A real start resets them but leaves particles still alive from an earlier run.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    cycleTime_ = 0.0f;
    rateAccumulator_ = 0.0f;
    rng_ = seed_;
}

// Clearing paused_ matters for a plain stop: Update returns early while paused, and the remaining
// particles still need it to age and die.
void ParticleSystem::Stop(ParticleStop how) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (how == ParticleStop::StopEmittingAndClear) {
        particles_.clear();
    }
}

// Has no effect unless playing. Update then skips everything, so live particles freeze along with
// emission.
void ParticleSystem::Pause() {
    if (playing_) {
        paused_ = true;
    }
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::SetSeed(std::uint64_t seed) {
    seed_ = seed;
    rng_ = seed;
}

// A full system returns before any draw, so refused particles do not advance the random sequence.
// The draws for shape, lifetime, speed, size and rotation follow in that order; reordering them
// changes what a seed produces.
void ParticleSystem::Spawn(const glm::mat4& emitterWorld) {
    if (static_cast<int>(particles_.size()) >= main_.maxParticles) {
        return;
    }
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    if (shape_.enabled) {
        switch (shape_.shape) {
            case ParticleShape::Sphere: {
                const glm::vec3 p = randomInUnitSphere();
                position = p * shape_.radius;
                const float length = glm::length(p);
                direction = length > 1e-6f ? p / length : glm::vec3(0.0f, 1.0f, 0.0f);
                break;
            }
            case ParticleShape::Cone: {
                // A point on the base disc; its direction leans out in proportion to its
                // distance from the axis, so the spray fills the cone evenly.
                const float a = random01() * 2.0f * std::numbers::pi_v<float>;
                const float thickness = std::clamp(shape_.radiusThickness, 0.0f, 1.0f);
                // The square root evens out density over the disc's area. At full thickness a draw
                // of 0.25 gives r = 0.5, and an angle of 25 degrees then leans the particle 12.5.
                // With no radius all start at one point, so the lean takes its own draw.
                const float r = std::sqrt(1.0f - thickness + thickness * random01());
                const glm::vec2 radial(std::cos(a), std::sin(a));
                position = glm::vec3(radial.x, 0.0f, radial.y) * (r * shape_.radius);
                const float lean = glm::radians(std::clamp(shape_.angle, 0.0f, 90.0f)) *
                                   (shape_.radius > 0.0f ? r : std::sqrt(random01()));
                direction = glm::vec3(radial.x * std::sin(lean), std::cos(lean), radial.y * std::sin(lean));
                break;
            }
            case ParticleShape::Box:
                position = (glm::vec3(random01(), random01(), random01()) - 0.5f) * shape_.boxSize;
                break;
        }
    }
    Particle p;
    // The floor keeps age / lifetime in Update from dividing by zero.
    p.lifetime = std::max(random(main_.startLifetime), 1e-3f);
    const float speed = random(main_.startSpeed);
    p.startSize = random(main_.startSize);
    p.size = p.startSize;
    p.rotation = random(main_.startRotation);
    p.startColor = main_.startColor;
    p.color = p.startColor;
    p.position = position;
    p.velocity = direction * speed;
    if (main_.simulationSpace == SimulationSpace::World) {
        // The position takes the full matrix, scale included, while the velocity is only turned.
        // From here on a world-space particle no longer depends on the emitter.
        p.position = glm::vec3(emitterWorld * glm::vec4(position, 1.0f));
        p.velocity = rotationOf(emitterWorld) * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count, const glm::mat4& emitterWorld) {
    for (int i = 0; i < count; ++i) {
        Spawn(emitterWorld);
    }
}

// Splits dt at cycle ends so that no step crosses one. With a duration of 1, cycleTime_ at 0.9 and
// dt 0.3, it runs a step of 0.1, wraps to 0 and runs 0.2.
void ParticleSystem::advanceEmission(float dt, const glm::mat4& emitterWorld) {
    const float duration = std::max(main_.duration, kMinDuration);
    float remaining = dt;
    while (remaining > 0.0f && emitting_) {
        const float step = std::min(remaining, duration - cycleTime_);
        const float from = cycleTime_;
        const float to = cycleTime_ + step;
        if (emission_.enabled) {
            // Carries the fraction between steps: 10 per second at 0.016 s adds 0.16 a step, so
            // the seventh reaches 1.12, emits one and keeps 0.12.
            rateAccumulator_ += std::max(emission_.rateOverTime, 0.0f) * step;
            const int count = static_cast<int>(rateAccumulator_);
            rateAccumulator_ -= static_cast<float>(count);
            Emit(count, emitterWorld);
            for (const ParticleBurst& burst : emission_.bursts) {
                for (int c = 0; c < std::max(burst.cycles, 1); ++c) {
                    // Repeats are spaced from the burst's time: time 0.5, 3 cycles and interval
                    // 0.1 fire at 0.5, 0.6 and 0.7. Those at or past the cycle's end do not fire.
                    const float at = burst.time + static_cast<float>(c) * burst.interval;
                    // Half-open [from, to): a burst at 0 fires at the start of every cycle.
                    if (at >= from && at < to) {
                        Emit(burst.count, emitterWorld);
                    }
                }
            }
        }
        // The cycle moves on even with emission disabled, so switching it back on resumes
        // mid-cycle.
        cycleTime_ = to;
        remaining -= step;
        if (cycleTime_ >= duration) {
            if (main_.looping) {
                cycleTime_ = 0.0f;
            } else {
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::Update(float dt, const glm::mat4& emitterWorld) {
    if (paused_ || dt <= 0.0f) {
        return;
    }
    dt *= std::max(main_.simulationSpeed, 0.0f);

    glm::vec3 gravity(0.0f, -kGravity * main_.gravityModifier, 0.0f);
    if (main_.simulationSpace == SimulationSpace::Local) {
        // The transpose of a rotation is its inverse, so this expresses world down in the
        // emitter's own axes.
        gravity = glm::transpose(rotationOf(emitterWorld)) * gravity;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission so that their places under maxParticles are free for
    // new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        const float before = time_;
        time_ += dt;
        const float delay = std::max(main_.startDelay, 0.0f);
        if (time_ > delay) {
            // Passes on only the time beyond the delay: with a delay of 1, going from 0.9 to 1.2
            // emits for 0.2 s.
            advanceEmission(time_ - std::max(before, delay), emitterWorld);
        }
    }

    // Runs after emission so that new particles get their age 0 values at once. It works from the
    // start values; using the current ones would compound the factor each frame.
    for (Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color = color_.enabled ? p.startColor * color_.color.Evaluate(t) : p.startColor;
        p.size = size_.enabled ? p.startSize * size_.size.Evaluate(t) : p.startSize;
    }
}

void ParticleSystem::BuildGeometry(const glm::mat4& emitterWorld, glm::vec3 cameraRight, glm::vec3 cameraUp,
                                   MeshData& out) const {
    const bool local = main_.simulationSpace == SimulationSpace::Local;
    // Follows the winding of the quads below: right +X and up +Y give -Z for both. The two camera
    // axes must not be parallel, or there is no normal.
    const glm::vec3 normal = glm::normalize(glm::cross(cameraUp, cameraRight));
    out.reserve(out.vertexCount() + particles_.size() * 4, out.indices.size() + particles_.size() * 6);
    for (const Particle& p : particles_) {
        // Only the centre goes through the emitter's matrix, so the emitter's scale does not
        // resize the quad.
        const glm::vec3 center = local ? glm::vec3(emitterWorld * glm::vec4(p.position, 1.0f)) : p.position;
        const float half = p.size * 0.5f;
        const float angle = glm::radians(p.rotation);
        const glm::vec3 right = (std::cos(angle) * cameraRight + std::sin(angle) * cameraUp) * half;
        const glm::vec3 up = (-std::sin(angle) * cameraRight + std::cos(angle) * cameraUp) * half;
        // Taken before the corners are added, since out may already hold other geometry.
        const auto base = static_cast<std::uint32_t>(out.vertexCount());
        out.AddVertex(center - right - up, normal, p.color, {0.0f, 0.0f});
        out.AddVertex(center - right + up, normal, p.color, {0.0f, 1.0f});
        out.AddVertex(center + right + up, normal, p.color, {1.0f, 1.0f});
        out.AddVertex(center + right - up, normal, p.color, {1.0f, 0.0f});
        out.AddTriangle(base, base + 1, base + 2);
        out.AddTriangle(base, base + 2, base + 3);
    }
}

}  // namespace engine
