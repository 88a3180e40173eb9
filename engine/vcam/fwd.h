// Forward declarations of the virtual-camera module.
#pragma once

namespace engine {
class VirtualCamera;
class CameraBrain;
class CameraNoise;
class NoiseProfile;
class VirtualCameraRegistry;
struct CameraState;
struct CameraBlend;
struct Lens;
struct NoiseOctave;
struct NoiseSample;
enum class FollowSpace;
}  // namespace engine
