// Forward declarations of the audio module, for headers that only name these types.
#pragma once

#include <cstdint>

namespace engine {
class AudioClip;
class AudioMixer;
class AudioBackend;
class RecordingAudioBackend;
class AudioSystem;
class AudioSource;
enum class AudioGroup;
using VoiceId = std::uint32_t;
}  // namespace engine
