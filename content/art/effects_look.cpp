/*
 * Turns an effect name into settings on a particle system. ApplyEffectPreset compares the name and
 * hands the common cases to two recipes: Sparkle for a slow, looping glitter and Burst for a
 * single shower of particles. The blast and the confetti start from Burst and then overwrite some
 * of its settings, so the recipe has to run first.
 */
#include "content/art/effects_look.h"

#include <string>

#include "content/art/art_materials.h"
#include "content/art/palette.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system_component.h"

namespace Zorvan::Content::Art {

namespace {

using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::ParticleShape;
using engine::ParticleSystemComponent;
using engine::Vec3;

Gradient FadeOut(Vec3 from, Vec3 to) {
    // Opacity holds at 1 for the first half of the lifetime and then falls to 0, so at three
    // quarters it is 0.5. The colour changes over the whole lifetime.
    return Gradient({{from, 0.f}, {to, 1.f}}, {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 1.f}});
}

void Sparkle(ParticleSystemComponent& ps, const engine::Color& color) {
    auto& main = ps.main();
    main.looping = true;
    main.duration = 2.f;
    main.startLifetime = {0.6f, 1.1f};
    main.startSpeed = {0.2f, 0.6f};
    main.startSize = {0.1f, 0.22f};
    main.startColor = color.vec();
    // Negative gravity makes the sparkles drift upwards.
    main.gravityModifier = -0.04f;
    main.maxParticles = 40;
    // At 7 a second and at most 1.1 seconds of life, about 8 sparkles are alive at once, far below
    // the cap of 40.
    ps.emission().rateOverTime = 7.f;
    ps.shape().shape = ParticleShape::Sphere;
    ps.shape().radius = 0.55f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().color = FadeOut(Vec3(1.f), Vec3(1.f));
    ps.sizeOverLifetime().enabled = true;
    ps.sizeOverLifetime().size = engine::ParticleCurve({{0.f, 0.4f}, {0.3f, 1.f}, {1.f, 0.f}});
    ps.material = ps.world().Get<ArtMaterials>().sparkles();
    ps.playOnEnable = true;
}

void Burst(ParticleSystemComponent& ps, const engine::Color& color, int count) {
    auto& main = ps.main();
    main.looping = false;
    main.duration = 0.6f;
    main.startLifetime = {0.35f, 0.7f};
    main.startSpeed = {3.f, 6.5f};
    main.startSize = {0.14f, 0.3f};
    main.startColor = color.vec();
    main.gravityModifier = 0.9f;
    // In world space the particles already thrown keep to their own paths when the object moves.
    main.simulationSpace = engine::SimulationSpace::World;
    // Room for two full showers, so a second Play() soon after the first is not cut short: a count
    // of 26 allows 52.
    main.maxParticles = count * 2;
    ps.emission().rateOverTime = 0.f;
    // The whole count comes at time 0; the steady rate is zero so that nothing trickles out after
    // it.
    ps.emission().bursts = {{0.f, count}};
    ps.shape().shape = ParticleShape::Sphere;
    ps.shape().radius = 0.3f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().color = FadeOut(Vec3(1.f), Vec3(1.f, 0.9f, 0.7f));
    ps.material = ps.world().Get<ArtMaterials>().sparkles();
    ps.playOnEnable = false;
}

}  // namespace

// A preset writes only the settings it names, so give it a fresh component: a burst applied over a
// sparkle would keep the sparkle's size curve.
bool ApplyEffectPreset(ParticleSystemComponent& ps, std::string_view name) {
    if (name == "coin_sparkle") {
        Sparkle(ps, Colors::kGold);
    } else if (name == "key_glow") {
        Sparkle(ps, Colors::kKey);
    } else if (name == "coin_burst") {
        Burst(ps, Colors::kGold, 26);
    } else if (name == "key_burst") {
        Burst(ps, Colors::kKey, 30);
    } else if (name == "blast") {
        Burst(ps, engine::Color::Hex(0xFFB347), 44);
        ps.main().startSpeed = {4.f, 9.f};
        ps.main().startSize = {0.5f, 1.2f};
        ps.main().startLifetime = {0.6f, 1.2f};
        ps.main().gravityModifier = 0.15f;
        // Pale yellow turns orange by 0.3 of the lifetime and ends as dark grey, replacing the
        // gradient that Burst has just set.
        ps.colorOverLifetime().color =
            Gradient({{Vec3(1.f, 0.9f, 0.5f), 0.f}, {Vec3(1.f, 0.45f, 0.1f), 0.3f}, {Vec3(0.35f), 1.f}},
                     {{1.f, 0.f}, {0.8f, 0.5f}, {0.f, 1.f}});
        ps.material = ps.world().Get<ArtMaterials>().particles();
    } else if (name == "confetti") {
        // White leaves the hues to the gradient below, through which each piece passes as it ages.
        Burst(ps, engine::Color::White(), 90);
        ps.main().startSpeed = {5.f, 10.f};
        ps.main().startLifetime = {1.2f, 2.2f};
        ps.main().gravityModifier = 0.35f;
        ps.shape().shape = ParticleShape::Cone;
        ps.shape().angle = 35.f;
        ps.colorOverLifetime().color = Gradient({{Vec3(1.f, 0.3f, 0.35f), 0.f},
                                                 {Vec3(1.f, 0.85f, 0.2f), 0.33f},
                                                 {Vec3(0.3f, 0.8f, 1.f), 0.66f},
                                                 {Vec3(0.5f, 1.f, 0.4f), 1.f}},
                                                {{1.f, 0.f}, {1.f, 0.8f}, {0.f, 1.f}});
        ps.material = ps.world().Get<ArtMaterials>().particles();
    } else if (name == "smoke" || name == "dust") {
        auto& main = ps.main();
        main.looping = true;
        main.startLifetime = {0.8f, 1.4f};
        main.startSpeed = {0.4f, 1.f};
        main.startSize = {0.4f, 0.8f};
        main.startColor =
            name == "smoke" ? engine::Vec4(0.55f, 0.55f, 0.6f, 0.5f) : engine::Vec4(0.8f, 0.72f, 0.6f, 0.45f);
        main.gravityModifier = -0.05f;
        main.simulationSpace = engine::SimulationSpace::World;
        ps.emission().rateOverTime = 12.f;
        ps.shape().shape = ParticleShape::Cone;
        ps.shape().radius = 0.2f;
        ps.colorOverLifetime().enabled = true;
        ps.colorOverLifetime().color = FadeOut(Vec3(1.f), Vec3(1.f));
        ps.sizeOverLifetime().enabled = true;
        ps.sizeOverLifetime().size = engine::ParticleCurve::linear(0.6f, 1.6f);
        ps.material = ps.world().Get<ArtMaterials>().particles();
    } else if (name.ends_with("_burst")) {
        // The suffixes are tried after the exact names: placed earlier, this test would also catch
        // "key_burst" and colour it gold.
        Burst(ps, Colors::kGold, 26);
    } else if (name.ends_with("_sparkle") || name.ends_with("_glow")) {
        Sparkle(ps, Colors::kGold);
    } else {
        return false;
    }
    return true;
}

}  // namespace Zorvan::Content::Art
