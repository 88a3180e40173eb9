/*
 * Applies a theme's sky, fog, ambient light and sun to the world. ThemeLook listens for the theme
 * event, picks a mood by theme name, makes or reuses the skybox material for that name, writes the
 * render settings, then relights the suns and sets up the cameras again. A ThemeSun that is
 * enabled later catches up by reading the stored mood, so either order of theme and sun works. The
 * cloud and star layers are drawn by code from hashes with fixed seeds and come out the same each
 * time.
 */
#include "content/art/theme_look.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/rotation.h"
#include "engine/render/light_component.h"
#include "engine/render/material.h"
#include "engine/render/render_settings_service.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_library.h"
#include "game/camera/zorvan_camera.h"
#include "game/level/theme_manager.h"

namespace Zorvan::Content::Art {

namespace {

// The casts to unsigned let negative cells wrap in a defined way. The low 24 bits are kept, so the
// result lies in [0, 1).
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U + seed;
    h = (h ^ (h >> 13)) * 1274126177U;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.f;
}

// Smooth value noise on a lattice that wraps every `period` cells along x.
float Noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    // The second modulo is needed because % keeps the sign in C++: with period 4, cell -1 becomes
    // 3 and cell 4 becomes 0. Rows are not wrapped, so the noise repeats along x alone.
    auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, j, seed); };
    // Eased weights have zero slope at both ends, which hides the lattice lines that plain linear
    // blending would show.
    const float sx = fx * fx * (3.f - 2.f * fx);
    const float sy = fy * fy * (3.f - 2.f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Returns 0 up to e0, 1 from e1 on, and 0.5 halfway between. The two edges must differ, as their
// distance is the divisor.
float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

engine::Image MakeClouds() {
    constexpr int kW = 256;
    constexpr int kH = 128;
    engine::Image image(kW, kH, 4);
    for (int y = 0; y < kH; ++y) {
        // Rows run top to bottom; the clouds sit in a band in the upper half.
        const float v = 1.f - (static_cast<float>(y) + 0.5f) / kH;
        // The band fades in between v = 0.45 and 0.62, is full up to 0.86 and is gone by 0.97, so
        // no cloud touches the top edge or the lower part of the image.
        const float band = SmoothStep(0.45f, 0.62f, v) * (1.f - SmoothStep(0.86f, 0.97f, v));
        for (int x = 0; x < kW; ++x) {
            const float u = static_cast<float>(x) / kW;
            // Cells three times wider than tall: on a portrait screen one tile spans the
            // narrow width, so this keeps the clouds wide and flat.
            float n = 0.f;
            float amplitude = 0.55f;
            int period = 4;
            for (int octave = 0; octave < 4; ++octave) {
                // u crosses exactly `period` cells over the width, and the period doubles along
                // with the frequency, so each octave meets itself at the seam and the image can
                // repeat sideways. The row offset and the changing seed stop the octaves from
                // lining up.
                n += amplitude * Noise(u * period, v * period * 3.f + octave * 7.f, period, 11u + octave);
                amplitude *= 0.5f;
                period *= 2;
            }
            // Noise below 0.5 leaves clear sky and above 0.68 gives full cover; 0.59 lies halfway
            // and gives half. The band then scales this down near its edges.
            const float cover = SmoothStep(0.5f, 0.68f, n) * band;
            // Cloud undersides are a touch darker and bluer.
            const float shade = 0.86f + 0.14f * SmoothStep(0.5f, 0.8f, n);
            std::uint8_t* p = image.at(x, y);
            p[0] = static_cast<std::uint8_t>(255.f * shade);
            p[1] = static_cast<std::uint8_t>(255.f * shade);
            // Without the cap a shade of 1 would become 1.05 * 255 = 267.75, which does not fit
            // into a byte.
            p[2] = static_cast<std::uint8_t>(255.f * std::min(1.f, shade + 0.05f));
            p[3] = static_cast<std::uint8_t>(255.f * cover);
        }
    }
    return image;
}

engine::Image MakeStars() {
    constexpr int kW = 256;
    constexpr int kH = 256;
    engine::Image image(kW, kH, 4);
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(Hash(i, 1, 5u) * kW);
        // The square root crowds the stars towards the top: a hash of 0.25 gives v = 0.675, which
        // is row 83 of 256. Since v stays at 0.35 or above, the lowest rows remain empty.
        const float v = 0.35f + 0.65f * std::sqrt(Hash(i, 2, 5u));
        const int y = std::clamp(static_cast<int>((1.f - v) * kH), 0, kH - 1);
        const float brightness = 0.35f + 0.65f * Hash(i, 3, 5u);
        const bool big = Hash(i, 4, 5u) > 0.85f;
        for (int dy = 0; dy <= (big ? 1 : 0); ++dy) {
            for (int dx = 0; dx <= (big ? 1 : 0); ++dx) {
                // Big stars cover two by two pixels. One in the last column continues in column 0,
                // in keeping with the sideways repeat, while the row is held inside the image.
                std::uint8_t* p = image.at((x + dx) % kW, std::min(y + dy, kH - 1));
                p[0] = 255;
                p[1] = 250;
                p[2] = 235;
                // The factor v dims the stars towards the horizon.
                p[3] = static_cast<std::uint8_t>(255.f * brightness * v);
            }
        }
    }
    return image;
}

}  // namespace

ThemeMood MoodFor(const ThemeProfile& theme) {
    // The day is ThemeMood's own values; the other moods say only what differs from it.
    struct NamedMood {
        std::string_view name;
        ThemeMood mood;
    };
    // Designated initialisers have to follow the order in which ThemeMood declares its fields, so
    // put a new value in its declared place.
    static const NamedMood kMoods[] = {
        {"sunset",
         {.sunColor = {1.f, 0.74f, 0.52f},
          .sunEuler = {24.f, -55.f, 0.f},
          .ambient = {0.48f, 0.4f, 0.46f},
          .fogStart = 35.f,
          .fogEnd = 160.f,
          .layerColor = {1.f, 0.78f, 0.7f, 0.85f},
          // A big low sun, half into the haze.
          .discColor = {1.f, 0.86f, 0.55f, 1.f},
          .discPosSize = {0.3f, 0.42f, 0.08f, 0.14f}}},
        {"snow",
         {.sunColor = {1.f, 0.98f, 0.95f},
          .sunIntensity = 0.8f,
          .sunEuler = {40.f, -20.f, 0.f},
          .ambient = {0.58f, 0.62f, 0.7f},
          .fogStart = 45.f,
          .fogEnd = 170.f,
          .layerColor = {1.f, 1.f, 1.f, 0.75f},
          .discColor = {1.f, 1.f, 0.96f, 1.f},
          .discPosSize = {0.72f, 0.6f, 0.035f, 0.1f}}},
        {"night",
         {.sunColor = {0.6f, 0.7f, 1.f},
          .sunIntensity = 0.5f,
          .sunEuler = {55.f, 25.f, 0.f},
          .ambient = {0.24f, 0.28f, 0.42f},
          .fogStart = 25.f,
          .fogEnd = 135.f,
          .layer = SkyLayer::Stars,
          .layerColor = {1.f, 1.f, 1.f, 1.f},
          .tiling = {1.5f, 1.f},
          .horizonHeight = 0.36f,
          .discColor = {0.86f, 0.9f, 1.f, 1.f},
          .discPosSize = {0.26f, 0.6f, 0.035f, 0.05f}}},
    };
    for (const NamedMood& named : kMoods) {
        // The match is exact, case included. A name not in the table gets the day mood.
        if (theme.name == named.name) {
            return named.mood;
        }
    }
    return {};
}

const std::shared_ptr<const engine::Image>& CloudImage() {
    // The image is drawn on the first call, and later calls return the same pointer.
    static const std::shared_ptr<const engine::Image> image =
        std::make_shared<const engine::Image>(MakeClouds());
    return image;
}

const std::shared_ptr<const engine::Image>& StarImage() {
    static const std::shared_ptr<const engine::Image> image =
        std::make_shared<const engine::Image>(MakeStars());
    return image;
}

std::shared_ptr<engine::Material> MakeSkybox(engine::RenderSystem& render, const SkyboxSpec& sky,
                                             const ThemeMood& mood) {
    auto material = render.CreateMaterial(engine::shader_names::kSkyboxGradient);
    material->SetColor("_TopColor", sky.top.vec());
    material->SetColor("_HorizonColor", sky.horizon.vec());
    material->SetColor("_BottomColor", sky.bottom.vec());
    material->SetFloat("_HorizonHeight", mood.horizonHeight);
    material->SetVector("_Tiling", {mood.tiling.x, mood.tiling.y, 0.f, 0.f});
    material->SetColor("_TextureColor", mood.layerColor.vec());
    material->SetColor("_SunColor", mood.discColor.vec());
    material->SetVector("_SunPosSize", mood.discPosSize);
    if (mood.layer != SkyLayer::None) {
        const auto& image = mood.layer == SkyLayer::Stars ? StarImage() : CloudImage();
        const engine::TextureHandle texture =
            render.UploadTexture(image, engine::TextureFilter::Linear, engine::TextureWrap::Repeat);
        // If the upload yields no texture, the material is still returned, just without its layer.
        // Apply looks for that gap and makes the sky again once there is a device.
        if (texture) {
            material->SetTexture("_MainTex", texture);
        }
    }
    return material;
}

ThemeLook::ThemeLook(engine::World& world) : world_(world) {
    // The callback holds `this`, so the object must stay at its address while subscribed.
    setup_ = ThemeManager::onSetupTheme.Subscribe([this](const ThemeProfile& theme) { Apply(theme); });
}

void ThemeLook::Apply(const ThemeProfile& theme) {
    mood_ = MoodFor(theme);
    applied_ = true;
    auto& render = world_.Get<engine::RenderSystem>();
    // This is a reference into the cache: a new name starts with a null entry, and the assignment
    // below fills it.
    std::shared_ptr<engine::Material>& sky = skies_[theme.name];
    const bool sameColours = sky && sky->GetColor("_TopColor") == theme.skybox.top.vec() &&
                             sky->GetColor("_HorizonColor") == theme.skybox.horizon.vec() &&
                             sky->GetColor("_BottomColor") == theme.skybox.bottom.vec();
    // Made again when the colours differ, or when a device came after a sky without its layer.
    const bool missingLayer =
        sky && !sky->GetTexture("_MainTex") && mood_.layer != SkyLayer::None && render.device() != nullptr;
    // Comparing the three theme colours is enough, because the remaining inputs come from the
    // mood, which depends on the name alone, and the name is the cache key.
    if (!sameColours || missingLayer) {
        sky = MakeSkybox(render, theme.skybox, mood_);
    }
    auto& settings = world_.Get<engine::RenderSettingsService>();
    settings.SetSkybox(sky);
    settings.SetFog(theme.enableFog);
    // With fog off the stored fog colour is left alone, while the distances are set in both cases.
    if (theme.enableFog) {
        settings.SetFogColor(theme.fogColor);
    }
    settings.SetFogDistances(mood_.fogStart, mood_.fogEnd);
    settings.SetAmbientLight(mood_.ambient);
    for (ThemeSun* sun : world_.FindObjectsOfType<ThemeSun>()) {
        sun->Relight(mood_);
    }
    // Cameras that heard the theme before this service copied the old skybox.
    for (Helpers::ZorvanCamera* camera : world_.FindObjectsOfType<Helpers::ZorvanCamera>()) {
        // This has to come after SetSkybox, or the cameras would pick up the old sky again.
        camera->InitZorvanCamera(theme);
    }
}

void ThemeSun::OnEnable() {
    // Before the first theme there is no mood worth reading, so the sun keeps its present light
    // until Apply reaches it.
    if (const ThemeLook* look = world().TryGet<ThemeLook>(); look != nullptr && look->applied()) {
        Relight(look->mood());
    }
}

void ThemeSun::Relight(const ThemeMood& mood) {
    // The rotation is set in world space, so a turned parent does not change where the sun shines
    // from. Without a light component just the rotation is applied.
    transform().SetRotation(engine::FromEuler(mood.sunEuler));
    if (auto* light = GetComponent<engine::LightComponent>()) {
        light->type = engine::LightType::Directional;
        light->color = mood.sunColor;
        light->intensity = mood.sunIntensity;
    }
}

engine::LightComponent& AddSunLook(engine::Object& sun) {
    auto& light = sun.AddComponent<engine::LightComponent>();
    light.type = engine::LightType::Directional;
    // Added after the light, so that Relight finds a light to set whenever OnEnable runs.
    sun.AddComponent<ThemeSun>();
    // With no theme applied yet, the sun gets the day values so that the scene is lit from the
    // start. Once one has been applied, its light is left to ThemeSun, and writing the defaults
    // here would undo it.
    if (const ThemeLook* look = sun.world().TryGet<ThemeLook>(); look == nullptr || !look->applied()) {
        const ThemeMood mood;
        sun.transform().SetRotation(engine::FromEuler(mood.sunEuler));
        light.color = mood.sunColor;
        light.intensity = mood.sunIntensity;
    }
    return light;
}

}  // namespace Zorvan::Content::Art
