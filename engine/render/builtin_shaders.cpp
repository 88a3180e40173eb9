// GLSL of the built-in shaders. Written once for both dialects: the device prepends
// `#version 300 es` with precision statements or `#version 330 core`, and everything
// here is valid in both.
#include "engine/render/shader_library.h"

namespace engine {

namespace {

constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec4 u_fogParams;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out float v_fog;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 normal = u_normalMatrix * a_normal;
    v_worldPos = world.xyz;
    v_normal = normal;
    v_color = a_color;
    v_uv = a_uv;
#ifdef PIXEL_FOG
    float fog = 1.0;
#else
    float d = distance(world.xyz, u_cameraPos);
    float fog = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
#endif
    v_fog = fog;
#ifdef LIGHT_PER_VERTEX
    lightVertex(normal, a_color, fog);
#endif
    gl_Position = u_viewProj * world;
}
)";

// Lit surfaces without local lights are lit per vertex: the sun and the ambient light
// depend on the normal alone, which is the same at every corner of a flat-shaded face,
// so the result is the one a per-pixel pass would give at a fraction of the cost. An
// untextured draw then gets its whole colour here, fog included (the fog factor is
// linear across a face, and so is its mix with a face's one colour), and its fragment
// shader only writes what it is given.
constexpr const char* kVertexLight = R"(
#ifdef NO_POINT_LIGHTS
#define LIGHT_PER_VERTEX
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec4 u_fogColor;
out vec3 v_light;
void lightVertex(vec3 normal, vec4 color, float fog);
#endif
)";

constexpr const char* kVertexLightBody = R"(
#ifdef LIGHT_PER_VERTEX
void lightVertex(vec3 normal, vec4 vertexColor, float fog) {
    vec3 light = u_ambient + u_lightColor * max(dot(normalize(normal), -u_lightDir), 0.0);
    v_light = light;
#ifdef UNTEXTURED
    vec4 albedo = vertexColor * _Color;
    vec3 color = albedo.rgb * light + _EmissionColor.rgb;
#ifndef PIXEL_FOG
    if (u_fogParams.z >= 0.5) {
        color = mix(u_fogColor.rgb, color, fog);
    }
#endif
    v_color = vec4(color, albedo.a);
#endif
}
#endif
)";

// Linear fog on the distance to the eye. The vertex shader works out how much of the
// surface shows through (v_fog), which is exact enough wherever a face is small next to
// the fog's range; a draw with faces as long as a good part of that range is compiled
// with PIXEL_FOG, where the distance is taken per pixel, since the clamp at either end
// of the range does not interpolate across a face.
constexpr const char* kFog = R"(
uniform vec3 u_cameraPos;
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;
in float v_fog;
vec3 applyFog(vec3 color, vec3 worldPos) {
    if (u_fogParams.z < 0.5) {
        return color;
    }
#ifdef PIXEL_FOG
    float d = distance(worldPos, u_cameraPos);
    float f = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4), 0.0, 1.0);
#else
    float f = v_fog;
#endif
    return mix(u_fogColor.rgb, color, f);
}
)";

constexpr const char* kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform int u_lightCount;
uniform vec4 u_lightPosRange[4];
uniform vec4 u_lightColors[4];
uniform vec4 u_spotDirCos[4];
#ifdef NO_POINT_LIGHTS
in vec3 v_light;
#endif
void main() {
#if defined(NO_POINT_LIGHTS) && defined(UNTEXTURED)
    // Lit, coloured and (unless per pixel) fogged in the vertex shader.
#ifdef PIXEL_FOG
    o_color = vec4(applyFog(v_color.rgb, v_worldPos), v_color.a);
#else
    o_color = v_color;
#endif
#else
#ifdef UNTEXTURED
    vec4 albedo = v_color * _Color;
#else
    vec4 albedo = v_color * _Color * texture(_MainTex, v_uv);
#endif
#ifdef NO_POINT_LIGHTS
    vec3 light = v_light;
#else
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient + u_lightColor * max(dot(n, -u_lightDir), 0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lightCount) {
            break;
        }
        vec3 toLight = u_lightPosRange[i].xyz - v_worldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / max(u_lightPosRange[i].w, 1e-4), 0.0, 1.0);
        float spot = 1.0;
        if (u_spotDirCos[i].w > -1.5) {
            float outer = u_spotDirCos[i].w;
            spot = smoothstep(outer, mix(outer, 1.0, 0.25), dot(-l, u_spotDirCos[i].xyz));
        }
        light += u_lightColors[i].rgb * max(dot(n, l), 0.0) * fade * fade * spot;
    }
#endif
    vec3 color = albedo.rgb * light + _EmissionColor.rgb;
    o_color = vec4(applyFog(color, v_worldPos), albedo.a);
#endif
}
)";

constexpr const char* kUnlitFragment = R"(
in vec3 v_worldPos;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
#ifdef UNTEXTURED
    vec4 albedo = v_color * _Color;
#else
    vec4 albedo = v_color * _Color * texture(_MainTex, v_uv);
#endif
    o_color = vec4(applyFog(albedo.rgb, v_worldPos), albedo.a);
}
)";

constexpr const char* kTintedFragment = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
uniform vec4 TINT;
uniform sampler2D _MainTex;
void main() {
    o_color = texture(_MainTex, v_uv) * v_color * TINT;
}
)";

constexpr const char* kBackgroundVertex = R"(
layout(location = 0) in vec3 a_position;
void main() {
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

constexpr const char* kSkyboxFragment = R"(
out vec4 o_color;
uniform vec4 u_viewport;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _HorizonHeight;
uniform vec4 _Tiling;
uniform vec4 _Offset;
uniform vec4 _PreOffset;
uniform vec4 _TextureColor;
uniform sampler2D _MainTex;
uniform vec4 _SunColor;    // alpha 0: no disc
uniform vec4 _SunPosSize;  // x, y: viewport position; z: radius, w: glow, as fractions of its height
void main() {
    vec2 uv = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
    float tileY = abs(_Tiling.y) > 1e-4 ? _Tiling.y : 1.0;
    float g = uv.y + _Offset.y / tileY;
    float h = clamp(_HorizonHeight, 0.001, 0.999);
    vec3 color = g < h ? mix(_BottomColor.rgb, _HorizonColor.rgb, clamp(g / h, 0.0, 1.0))
                       : mix(_HorizonColor.rgb, _TopColor.rgb, clamp((g - h) / (1.0 - h), 0.0, 1.0));
    // The sun (or moon) rides with the gradient's vertical scroll, under the clouds.
    vec2 toSun = (uv - _SunPosSize.xy - vec2(0.0, -_Offset.y / tileY)) * vec2(u_viewport.z / u_viewport.w, 1.0);
    float r = max(_SunPosSize.z, 1e-4);
    float dist = length(toSun);
    float disc = 1.0 - smoothstep(r * 0.9, r, dist);
    float glow = (1.0 - smoothstep(r, r + max(_SunPosSize.w, 1e-4), dist)) * 0.35;
    color = mix(color, _SunColor.rgb, clamp(max(disc, glow) * _SunColor.a, 0.0, 1.0));
    vec4 layer = texture(_MainTex, (uv + _PreOffset.xy) * _Tiling.xy + _Offset.xy) * _TextureColor;
    o_color = vec4(mix(color, layer.rgb, layer.a), 1.0);
}
)";

constexpr const char* kFullScreenVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
)";

constexpr const char* kBlitFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
void main() {
    o_color = texture(_MainTex, v_uv);
}
)";

// Depth-edge outline. For each pixel the depths of the two diagonal neighbour pairs,
// `_Width` quarter-pixels away at a 1920-pixel-tall reference (scaled with the screen
// height, at least one pixel), are compared with its own: the line is drawn where the
// pixel is nearer than the average of a pair by more than the threshold, so it lands on
// the near side of a silhouette, like an inverted hull would. Under perspective the
// comparison is made on 1/depth, which is exactly linear across any plane on screen: flat
// ground seen at a grazing angle never outlines itself, however far it runs. The
// threshold is `_DepthThreshold` metres at a distance of 10 x `_ThresholdScale` metres and
// grows in proportion to the distance (a relative step), so far objects are outlined as
// readily as near ones and faint creases inside a silhouette are not.
constexpr const char* kOutlineFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform float _Width;
uniform float _DepthThreshold;
uniform float _ThresholdScale;
uniform vec4 _Color;
uniform vec4 _ScreenRes;
uniform mat4 _ClipToView;
uniform float _FadeStart;
uniform float _FadeEnd;
float viewDepth(vec2 uv) {
    float d = texture(_CameraDepthTexture, uv).r;
    vec4 view = _ClipToView * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return view.z / view.w;
}
// How much nearer the centre is than the middle of a and b, in metres at its depth.
float nearerBy(float c, float a, float b, bool perspective) {
    if (perspective) {
        return c * c * (2.0 / c - 1.0 / a - 1.0 / b);
    }
    return a + b - 2.0 * c;
}
void main() {
    vec4 scene = texture(_MainTex, v_uv);
    float pixels = max(_Width * _ScreenRes.y / (4.0 * 1920.0), 1.0);
    vec2 s = pixels / max(_ScreenRes.xy, vec2(1.0));
    // An orthographic projection has no z-to-w term, so its inverse has none either.
    bool perspective = abs(_ClipToView[2][3]) > 1e-7;
    float c = max(viewDepth(v_uv), 1e-4);
    float d1 = max(viewDepth(v_uv + vec2(s.x, s.y)), 1e-4);
    float d2 = max(viewDepth(v_uv - vec2(s.x, s.y)), 1e-4);
    float d3 = max(viewDepth(v_uv + vec2(s.x, -s.y)), 1e-4);
    float d4 = max(viewDepth(v_uv - vec2(s.x, -s.y)), 1e-4);
    float step = max(nearerBy(c, d1, d2, perspective), nearerBy(c, d3, d4, perspective));
    float threshold = max(_DepthThreshold * c / max(10.0 * _ThresholdScale, 1e-3), 1e-3);
    float edge = smoothstep(threshold, threshold * 2.0, step);
    // Far away depth steps get coarse and the fog hides the shapes anyway: the lines fade
    // out with the depth of the nearest sample, so the horizon carries no stray strokes.
    float nearest = min(c, min(min(d1, d2), min(d3, d4)));
    edge *= 1.0 - smoothstep(_FadeStart, max(_FadeEnd, _FadeStart + 1e-3), nearest);
    o_color = vec4(mix(scene.rgb, _Color.rgb, edge * _Color.a), scene.a);
}
)";

// The outline drawn within the scene pass: each outlined mesh is drawn a second time
// from a copy whose corners are welded and carry the mean normal of the faces around
// them (so the shell has no cracks at hard edges), with its front faces culled. Each
// corner is pushed out along that normal by a fixed number of pixels on screen
// (u_outline: the viewport's width and height and the line width in pixels), so the
// line keeps its width at every distance; what is left of the back faces past the
// silhouette is the line. The shell is also pushed back along the line of sight by
// "_DepthThreshold" metres at a distance of 10 x "_ThresholdScale" metres, growing in
// proportion to the distance: a line shows only where what lies behind the silhouette
// is farther by that relative step, so planks laid side by side or a crease inside a
// shape carry none, however far they are. Lines fade out between "_FadeStart" and
// "_FadeEnd" metres, where the fog takes over the shapes, so the horizon carries no
// stray strokes.
constexpr const char* kHullVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec4 u_outline;
uniform float _DepthThreshold;
uniform float _ThresholdScale;
uniform float _FadeStart;
uniform float _FadeEnd;
out float v_fade;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 n = u_normalMatrix * a_normal;
    vec3 sight = world.xyz - u_cameraPos;
    float d = length(sight);
    float behind = max(_DepthThreshold * d / max(10.0 * _ThresholdScale, 1e-3), 1e-3);
    world.xyz += sight / max(d, 1e-4) * behind;
    vec4 clip = u_viewProj * world;
    v_fade = 1.0 - smoothstep(_FadeStart, max(_FadeEnd, _FadeStart + 1e-3), d);
    // The normal's direction on screen, in pixels: the derivative of the projected
    // position along n.
    vec4 clipN = u_viewProj * vec4(n, 0.0);
    vec2 px = (clipN.xy * clip.w - clip.xy * clipN.w) * u_outline.xy;
    float len = length(px);
    if (len > 1e-6 && clip.w > 1e-4 && v_fade > 0.0) {
        clip.xy += px / len * (2.0 * u_outline.z) / u_outline.xy * clip.w;
    }
    gl_Position = clip;
}
)";

constexpr const char* kHullFragment = R"(
in float v_fade;
out vec4 o_color;
uniform vec4 _Color;
void main() {
    o_color = vec4(_Color.rgb, _Color.a * v_fade);
}
)";

constexpr const char* kPostFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform float _Saturation;
uniform float _Contrast;
uniform float _Brightness;
uniform vec4 _Tint;
uniform float _VignetteIntensity;
uniform float _VignetteSmoothness;
void main() {
    vec4 source = texture(_MainTex, v_uv);
    vec3 c = source.rgb * _Tint.rgb + vec3(_Brightness);
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, _Saturation);
    c = (c - 0.5) * _Contrast + 0.5;
    float r = length(v_uv - 0.5) * 1.41421356;
    c *= 1.0 - _VignetteIntensity * smoothstep(1.0 - _VignetteSmoothness, 1.0, r);
    o_color = vec4(clamp(c, 0.0, 1.0), source.a);
}
)";

constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform vec2 u_screenSize;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position.xy / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFragment = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform int u_alphaMask;
void main() {
    vec4 t = texture(_MainTex, v_uv);
    if (u_alphaMask != 0) {
        t = vec4(1.0, 1.0, 1.0, t.r);
    }
    o_color = t * v_color;
}
)";

ShaderProperty color(std::string name, glm::vec4 value) {
    return {std::move(name), PropertyType::Color, value, DefaultTexture::White};
}
ShaderProperty vector(std::string name, glm::vec4 value) {
    return {std::move(name), PropertyType::Vector, value, DefaultTexture::White};
}
ShaderProperty scalar(std::string name, float value) {
    return {std::move(name), PropertyType::Float, glm::vec4(value, 0, 0, 0), DefaultTexture::White};
}
ShaderProperty texture(std::string name, DefaultTexture fallback) {
    return {std::move(name), PropertyType::Texture, glm::vec4(0.0f), fallback};
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

Shader make(std::string_view name, ShaderUsage usage, std::string vertex, std::string fragment,
            RenderState state, int queue, std::vector<ShaderProperty> properties) {
    Shader shader;
    shader.name = name;
    shader.usage = usage;
    shader.vertexSource = std::move(vertex);
    shader.fragmentSource = std::move(fragment);
    shader.state = state;
    shader.renderQueue = queue;
    shader.properties = std::move(properties);
    shader.fogged = shader.fragmentSource.find("applyFog(") != std::string::npos;
    return shader;
}

constexpr RenderState kOpaque{BlendMode::Opaque, CullMode::Back, true, true};
constexpr RenderState kBlended{BlendMode::Alpha, CullMode::Back, true, false};
constexpr RenderState kTwoSidedBlended{BlendMode::Alpha, CullMode::None, true, false};
constexpr RenderState kTwoSidedAdditive{BlendMode::Additive, CullMode::None, true, false};
constexpr RenderState kBackground{BlendMode::Opaque, CullMode::None, true, false};
constexpr RenderState kFullScreen{BlendMode::Opaque, CullMode::None, false, false};
constexpr RenderState kScreenSpace{BlendMode::Alpha, CullMode::None, false, false};
// Back faces only, blended over what is already drawn, leaving the depth as it is.
constexpr RenderState kOutlineShell{BlendMode::Alpha, CullMode::Front, true, false};

}  // namespace

std::vector<Shader> builtinShaders() {
    using namespace shader_names;
    const std::string fog = kFog;
    const std::string tinted = replaceAll(kTintedFragment, "TINT", "_Color");
    const std::string particles = replaceAll(kTintedFragment, "TINT", "_TintColor");
    const glm::vec4 white(1.0f);
    std::vector<Shader> shaders;
    const std::string litVertex = std::string(kVertexLight) + kSurfaceVertex + kVertexLightBody;
    shaders.push_back(make(kLit, ShaderUsage::Surface, litVertex, fog + kLitFragment, kOpaque,
                           render_queue::kGeometry,
                           {color("_Color", white), color("_EmissionColor", glm::vec4(0.0f)),
                            texture("_MainTex", DefaultTexture::White)}));
    shaders.back().outlined = true;
    shaders.push_back(make(kUnlit, ShaderUsage::Surface, kSurfaceVertex, fog + kUnlitFragment, kOpaque,
                           render_queue::kGeometry,
                           {color("_Color", white), texture("_MainTex", DefaultTexture::White)}));
    shaders.back().outlined = true;
    shaders.push_back(make(kUnlitTransparent, ShaderUsage::Surface, kSurfaceVertex, fog + kUnlitFragment,
                           kBlended, render_queue::kTransparent,
                           {color("_Color", white), texture("_MainTex", DefaultTexture::White)}));
    shaders.push_back(make(
        kSkyboxGradient, ShaderUsage::Skybox, kBackgroundVertex, kSkyboxFragment, kBackground,
        render_queue::kBackground,
        {color("_TopColor", {0.30f, 0.56f, 0.92f, 1.0f}), color("_HorizonColor", {0.78f, 0.89f, 0.98f, 1.0f}),
         color("_BottomColor", {0.92f, 0.89f, 0.80f, 1.0f}), scalar("_HorizonHeight", 0.4f),
         vector("_Tiling", {1.0f, 1.0f, 0.0f, 0.0f}), vector("_Offset", glm::vec4(0.0f)),
         vector("_PreOffset", glm::vec4(0.0f)), color("_TextureColor", white),
         texture("_MainTex", DefaultTexture::Transparent), color("_SunColor", {1.0f, 1.0f, 1.0f, 0.0f}),
         vector("_SunPosSize", {0.7f, 0.8f, 0.05f, 0.08f})}));
    shaders.push_back(make(kParticlesAdditive, ShaderUsage::Surface, kSurfaceVertex, particles,
                           kTwoSidedAdditive, render_queue::kTransparent,
                           {color("_TintColor", white), texture("_MainTex", DefaultTexture::SoftDisc)}));
    shaders.push_back(make(kParticlesAlpha, ShaderUsage::Surface, kSurfaceVertex, particles, kTwoSidedBlended,
                           render_queue::kTransparent,
                           {color("_TintColor", white), texture("_MainTex", DefaultTexture::SoftDisc)}));
    shaders.push_back(make(kTrail, ShaderUsage::Surface, kSurfaceVertex, tinted, kTwoSidedBlended,
                           render_queue::kTransparent,
                           {color("_Color", white), texture("_MainTex", DefaultTexture::White)}));
    shaders.push_back(make(kSprite, ShaderUsage::Surface, kSurfaceVertex, tinted, kTwoSidedBlended,
                           render_queue::kTransparent,
                           {color("_Color", white), texture("_MainTex", DefaultTexture::White)}));
    shaders.push_back(
        make(kOutlineDepth, ShaderUsage::ImageEffect, kFullScreenVertex, kOutlineFragment, kFullScreen,
             render_queue::kGeometry,
             {scalar("_Width", 16.0f), scalar("_DepthThreshold", 1.0f), scalar("_ThresholdScale", 4.0f),
              color("_Color", {0.0f, 0.0f, 0.0f, 1.0f}), vector("_ScreenRes", glm::vec4(0.0f)),
              scalar("_FadeStart", 60.0f), scalar("_FadeEnd", 130.0f), scalar("_MinPixels", 8.0f)}));
    shaders.back().inPassOutline = true;
    shaders.push_back(
        make(kOutlineHull, ShaderUsage::Surface, kHullVertex, kHullFragment, kOutlineShell,
             render_queue::kGeometry,
             {color("_Color", {0.0f, 0.0f, 0.0f, 1.0f}), scalar("_DepthThreshold", 1.0f),
              scalar("_ThresholdScale", 4.0f), scalar("_FadeStart", 60.0f), scalar("_FadeEnd", 130.0f)}));
    shaders.push_back(make(
        kPostProcess, ShaderUsage::ImageEffect, kFullScreenVertex, kPostFragment, kFullScreen,
        render_queue::kGeometry,
        {scalar("_Saturation", 1.12f), scalar("_Contrast", 1.06f), scalar("_Brightness", 0.0f),
         color("_Tint", white), scalar("_VignetteIntensity", 0.3f), scalar("_VignetteSmoothness", 0.55f)}));
    shaders.push_back(make(kBlit, ShaderUsage::ImageEffect, kFullScreenVertex, kBlitFragment, kFullScreen,
                           render_queue::kGeometry, {}));
    shaders.push_back(make(kOverlay, ShaderUsage::Overlay, kOverlayVertex, kOverlayFragment, kScreenSpace,
                           render_queue::kTransparent, {texture("_MainTex", DefaultTexture::White)}));
    return shaders;
}

}  // namespace engine
