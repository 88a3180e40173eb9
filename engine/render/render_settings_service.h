// The scene's render settings as a world service: skybox material, fog, ambient light
// and the default post-process material. The game's theme sets these when a level loads;
// the RenderSystem copies them into every frame.
//
//   auto& settings = world.Get<RenderSettingsService>();
//   settings.SetSkybox(skyMaterial);
//   settings.SetFog(true);
//   settings.SetFogColor(Color::Hex(0xBFE3FF));
//
// The skybox is a shared material: a camera that scrolls it takes its own copy and makes
// that copy the skybox (the copy is then what is drawn).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/render_settings.h"

namespace engine {

class RenderSettingsService final : public WorldService {
  public:
    explicit RenderSettingsService(World& /*world*/) {}

    const RenderSettings& settings() const { return settings_; }

    const std::shared_ptr<Material>& skybox() const { return settings_.skybox; }
    void SetSkybox(std::shared_ptr<Material> skybox);

    bool fog() const { return settings_.fog; }
    void SetFog(bool on);
    Color fogColor() const;
    void SetFogColor(const Color& color);
    float fogStartDistance() const { return settings_.fogStart; }
    float fogEndDistance() const { return settings_.fogEnd; }
    // Linear fog: none at `start` metres from the eye, all fog colour at `end`.
    void SetFogDistances(float start, float end);

    Color ambientLight() const;
    void SetAmbientLight(const Color& color);

    // Used by cameras with post-processing when no PostProcessVolume is enabled.
    const std::shared_ptr<Material>& postProcess() const { return settings_.postProcess; }
    void SetPostProcess(std::shared_ptr<Material> material);

    // Increases with every change.
    std::uint64_t revision() const { return revision_; }

  private:
    RenderSettings settings_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
