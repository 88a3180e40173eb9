// Forward declarations of the render module, for headers that only pass these around.
#pragma once

#include "engine/render/handle.h"

namespace engine {

struct MeshTag;
struct TextureTag;
struct RenderTargetTag;
struct ProgramTag;
using MeshHandle = Handle<MeshTag>;
using TextureHandle = Handle<TextureTag>;
using RenderTargetHandle = Handle<RenderTargetTag>;
using ProgramHandle = Handle<ProgramTag>;

struct MeshData;
struct Image;
struct Camera;
struct Light;
struct RenderSettings;
struct RenderFrame;
struct DrawItem;
struct SpriteQuad;
struct OverlayQuad;
struct Shader;
class ShaderLibrary;
class Material;
class MaterialInstance;
class Device;
class NullDevice;
class GlDevice;
class Renderer;
class ParticleSystem;
class Trail;

// Scene side (library engine_render_scene): components and the per-world services.
class CameraComponent;
class MeshRenderer;
class LightComponent;
class SpriteRenderer;
class ParticleSystemComponent;
class TrailRenderer;
class ImageEffect;
class PostProcessLayer;
class PostProcessVolume;
class StaticBatchRoot;
class RenderSettingsService;
class RenderSystem;
class RenderHost;

}  // namespace engine
