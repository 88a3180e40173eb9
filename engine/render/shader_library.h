// The named shaders materials refer to: the built-in set plus any the game adds.
//
// Built-in shaders (names in `shader_names`):
//   Lit                  flat-shaded surfaces: vertex colour x "_Color" x "_MainTex", one
//                        directional light + up to 4 point/spot lights, "_EmissionColor",
//                        linear fog
//   Unlit                vertex colour x "_Color" x "_MainTex", fog
//   Unlit/Transparent    the same, alpha-blended in the transparent queue
//   Skybox/Gradient      screen-space vertical gradient ("_TopColor", "_HorizonColor",
//                        "_BottomColor", "_HorizonHeight") with an optional texture layer
//                        ("_MainTex", "_TextureColor") scrolled by "_Tiling", "_Offset" and
//                        "_PreOffset": texture uv = (screen uv + _PreOffset.xy) * _Tiling.xy
//                        + _Offset.xy; the gradient follows _Offset.y / _Tiling.y so that
//                        pitching the camera moves the horizon
//   Particles/Additive, Particles/Alpha   vertex colour x "_TintColor" x "_MainTex"
//   Trail, Sprite        vertex colour x "_Color" x "_MainTex", alpha-blended, two-sided
//   Hidden/OutlineDepth  depth-edge outline image effect (see builtin_shaders.cpp); by
//                        default the renderer draws it within the scene pass instead, as
//                        Hidden/OutlineHull shells ("_Color", "_DepthThreshold",
//                        "_ThresholdScale", "_FadeStart", "_FadeEnd")
//                        around every Lit and Unlit opaque surface (renderer.h)
//   Hidden/PostProcess   colour grade ("_Saturation", "_Contrast", "_Brightness", "_Tint")
//                        and vignette ("_VignetteIntensity", "_VignetteSmoothness")
//   Hidden/Blit, Hidden/Overlay   the renderer's own copy and screen-space passes
//
// Engine uniforms the renderer sets (declare only those a shader reads):
//   surfaces: u_model, u_normalMatrix (mat3), u_viewProj, u_cameraPos, u_time, u_ambient,
//             u_lightDir (direction light travels), u_lightColor, u_lightCount,
//             u_lightPosRange[4] (xyz position, w range), u_lightColors[4],
//             u_spotDirCos[4] (xyz direction, w cosine of the half angle; -2 for points),
//             u_fogColor, u_fogParams (start, end, on = 1),
//             u_outline (viewport width and height, line width, all in pixels)
//   skybox: u_viewport (x, y, width, height in pixels)
//   image effects: _MainTex, _CameraDepthTexture, _ScreenRes (width, height, 0, 0),
//             _ClipToView (inverse projection), u_texelSize; the renderer writes these
//             after the material's own values
//   overlay: u_screenSize, u_alphaMask (1: the texture's red channel is coverage)
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/shader.h"

namespace engine {

namespace shader_names {
inline constexpr std::string_view kLit = "Lit";
inline constexpr std::string_view kUnlit = "Unlit";
inline constexpr std::string_view kUnlitTransparent = "Unlit/Transparent";
inline constexpr std::string_view kSkyboxGradient = "Skybox/Gradient";
inline constexpr std::string_view kParticlesAdditive = "Particles/Additive";
inline constexpr std::string_view kParticlesAlpha = "Particles/Alpha";
inline constexpr std::string_view kTrail = "Trail";
inline constexpr std::string_view kSprite = "Sprite";
inline constexpr std::string_view kOutlineDepth = "Hidden/OutlineDepth";
inline constexpr std::string_view kOutlineHull = "Hidden/OutlineHull";
inline constexpr std::string_view kPostProcess = "Hidden/PostProcess";
inline constexpr std::string_view kBlit = "Hidden/Blit";
inline constexpr std::string_view kOverlay = "Hidden/Overlay";
}  // namespace shader_names

// The built-in shaders, in the order listed above.
std::vector<Shader> builtinShaders();

class ShaderLibrary {
  public:
    // A library holding the built-in shaders.
    ShaderLibrary();

    // Adds or replaces a shader by name.
    void add(Shader shader);
    // Null when no shader has that name.
    std::shared_ptr<const Shader> find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders_;
};

}  // namespace engine
