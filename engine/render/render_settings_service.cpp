/*
 * Holds one RenderSettings value and changes it through setters that each raise the revision, even
 * when the new value equals the old. Readers can compare revisions instead of fields.
 */
#include "engine/render/render_settings_service.h"

#include <algorithm>

namespace engine {

void RenderSettingsService::SetSkybox(std::shared_ptr<Material> skybox) {
    settings_.skybox = std::move(skybox);
    ++revision_;
}

void RenderSettingsService::SetFog(bool on) {
    settings_.fog = on;
    ++revision_;
}

Color RenderSettingsService::fogColor() const {
    const Vec4& c = settings_.fogColor;
    return {c.x, c.y, c.z, c.w};
}

void RenderSettingsService::SetFogColor(const Color& color) {
    settings_.fogColor = color.vec();
    ++revision_;
}

void RenderSettingsService::SetFogDistances(float start, float end) {
    // Keeps 0 <= fogStart <= fogEnd. A start of -5 becomes 0, and a call with 50 and 20 stores 50
    // and 50.
    settings_.fogStart = std::max(0.f, start);
    settings_.fogEnd = std::max(settings_.fogStart, end);
    ++revision_;
}

Color RenderSettingsService::ambientLight() const {
    const Vec3& c = settings_.ambientColor;
    return {c.x, c.y, c.z, 1.f};
}

// Alpha is dropped here, and ambientLight reports it as 1.
void RenderSettingsService::SetAmbientLight(const Color& color) {
    settings_.ambientColor = Vec3(color.r, color.g, color.b);
    ++revision_;
}

void RenderSettingsService::SetPostProcess(std::shared_ptr<Material> material) {
    settings_.postProcess = std::move(material);
    ++revision_;
}

}  // namespace engine
