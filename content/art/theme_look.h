// The themes' sky, fog and light: a gradient skybox from the theme's SkyboxSpec with a
// sun or moon and a scrolling layer (clouds by day and in the snow, warm clouds at
// sunset, stars at night), the
// catalog's fog colour with distances that suit the mood, and the sun's colour, strength
// and angle.
//
// ThemeLook is a world service (world.Get<ThemeLook>()) listening to
// ThemeManager::onSetupTheme: each theme set-up puts the theme's skybox into the render
// settings, switches the fog, and relights every ThemeSun. It then re-initialises the
// scene's ZorvanCameras so each takes its copy of the new skybox, whichever of the two
// heard the theme first. Create it before the main scene is loaded (InstallArt does).
// Skybox materials are made once per theme name; the sky layer's texture is uploaded
// when a device is attached to the RenderSystem (without one the gradient alone shows).
//
//   world.Get<ThemeLook>().Apply(theme);     // or let the theme manager raise it
//   AddSunLook(world.CreateObject("Sun"));   // a directional light that follows the theme
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/config/game_assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"
#include "engine/render/image.h"

namespace Zorvan::Content::Art {

enum class SkyLayer { None, Clouds, Stars };

struct ThemeMood {
    engine::Color sunColor{1.f, 0.96f, 0.88f};
    float sunIntensity = 0.85f;
    engine::Vec3 sunEuler{50.f, -35.f, 0.f};  // the sun shines along its object's +Z
    engine::Color ambient{0.46f, 0.5f, 0.58f};
    float fogStart = 40.f;
    float fogEnd = 180.f;
    SkyLayer layer = SkyLayer::Clouds;
    engine::Color layerColor{1.f, 1.f, 1.f, 0.9f};
    engine::Vec2 tiling{2.f, 1.f};
    float horizonHeight = 0.42f;
    // The sun or moon painted into the sky: colour (alpha 0: none), and its place on the
    // screen with radius and glow as fractions of the screen's height.
    engine::Color discColor{1.f, 0.97f, 0.82f, 1.f};
    engine::Vec4 discPosSize{0.76f, 0.6f, 0.045f, 0.09f};
};

// The mood of a theme by its catalog name ("day", "sunset", "night", "snow"); day otherwise.
ThemeMood MoodFor(const ThemeProfile& theme);

// A Skybox/Gradient material from a spec and a mood; the layer texture is uploaded
// through `render` when it has a device.
std::shared_ptr<engine::Material> MakeSkybox(engine::RenderSystem& render, const SkyboxSpec& sky,
                                             const ThemeMood& mood);

// The sky layers' pixels (horizontally tileable), made once.
const std::shared_ptr<const engine::Image>& CloudImage();
const std::shared_ptr<const engine::Image>& StarImage();

class ThemeLook final : public engine::WorldService {
  public:
    explicit ThemeLook(engine::World& world);

    void Apply(const ThemeProfile& theme);
    const ThemeMood& mood() const { return mood_; }
    bool applied() const { return applied_; }

  private:
    engine::World& world_;
    engine::Subscription setup_;
    ThemeMood mood_;
    bool applied_ = false;
    std::map<std::string, std::shared_ptr<engine::Material>> skies_;
};

// A directional light that takes the current theme's sun.
class ThemeSun : public engine::Component {
  public:
    void OnEnable() override;
    void Relight(const ThemeMood& mood);
};

// A directional LightComponent and a ThemeSun on `sun`.
engine::LightComponent& AddSunLook(engine::Object& sun);

}  // namespace Zorvan::Content::Art
