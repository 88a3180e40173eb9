/*
 * Plays clips by letting SDL_mixer loop a silent carrier on a channel while an effect on that
 * channel writes the clip's samples over it. The game thread creates voices, changes them through
 * atomics and frees them; the audio thread renders them and reports the end of a one-shot through
 * a flag. Update collects finished voices, so it has to run regularly for their channels to become
 * free again. A voice's channel must be halted before the voice is destroyed, because the mixer
 * holds a raw pointer to it. A process-wide flag admits one open backend at a time.
 */
#include "engine/platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kDeviceChannels = 2;
// Claimed at the top of Open, and given back on each later failure path there or in the
// destructor. A new early exit from Open must clear it too, or no backend could be opened again in
// this process.
std::atomic<bool> gOpen{false};

// Starts the audio subsystem and opens the device; returns the error, empty on success.
std::string TryOpenDevice(const SdlAudioConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    // No allowed changes: SDL converts to whatever the hardware wants, so the stream the
    // effects see is always float stereo at the requested rate.
    if (Mix_OpenAudioDevice(config.sampleRate, AUDIO_F32SYS, kDeviceChannels, config.bufferFrames, nullptr,
                            0) != 0) {
        // Copied before the subsystem is shut down, since later SDL calls may overwrite the
        // message.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    return {};
}
}  // namespace

// State of one playing clip, shared by two threads. The effect is registered with this object's
// address, so it lives behind a unique_ptr and stays put while the map changes.
struct SdlAudioBackend::Voice {
    ClipPtr clip;
    double rateRatio = 1.0;  // clip frames per device frame at pitch 1
    std::atomic<float> gain{1.f};
    std::atomic<float> pitch{1.f};
    std::atomic<bool> loop{false};
    std::atomic<bool> finished{false};
    double position = 0.0;  // in clip frames; touched only by the audio thread
    int channel = -1;

    // SDL_mixer effect: renders this voice over the carrier's silent samples.
    static void Render(int /*channel*/, void* stream, int length, void* self) {
        auto& v = *static_cast<Voice*>(self);
        auto* out = static_cast<float*>(stream);
        // length is in bytes: 8192 bytes / (4 bytes * 2 channels) = 1024 frames.
        const int frames = length / static_cast<int>(sizeof(float) * kDeviceChannels);
        const AudioClip& clip = *v.clip;
        const std::size_t n = clip.frames();
        const float gain = v.gain.load(std::memory_order_relaxed);
        // Clip frames to advance per device frame. A 44100 Hz clip on a 48000 Hz device has a
        // ratio of 0.91875; at pitch 2 the step is 1.8375. Gain, pitch and loop are read once per
        // buffer, so a change is heard from the next buffer on.
        const double step = v.rateRatio * v.pitch.load(std::memory_order_relaxed);
        const bool loop = v.loop.load(std::memory_order_relaxed);
        const bool stereo = clip.channels() == 2;
        bool finished = v.finished.load(std::memory_order_relaxed);
        for (int i = 0; i < frames; ++i) {
            float left = 0.f;
            float right = 0.f;
            if (!finished && n > 0) {
                const auto i0 = static_cast<std::size_t>(v.position);
                const auto frac = static_cast<float>(v.position - static_cast<double>(i0));
                std::size_t i1 = i0 + 1;
                // The last frame of a loop blends into the first, so the seam does not dip towards
                // silence.
                if (i1 >= n && loop) {
                    i1 = 0;
                }
                // Linear interpolation; past the end of a one-shot, Sample reads 0.
                auto at = [&](int ch) {
                    return clip.Sample(i0, ch) + (clip.Sample(i1, ch) - clip.Sample(i0, ch)) * frac;
                };
                left = at(0) * gain;
                right = stereo ? at(1) * gain : left;
                v.position += step;
                if (v.position >= static_cast<double>(n)) {
                    if (loop) {
                        // Keeps the overshoot so that the loop stays in time. With 100 frames,
                        // position 99.5 and step 1.25 give 100.75, which wraps to 0.75; fmod also
                        // copes with a step longer than the whole clip.
                        v.position = std::fmod(v.position, static_cast<double>(n));
                    } else {
                        finished = true;
                    }
                }
            }
            // Written for finished voices as well, as zeros, so the channel stays silent until the
            // game thread halts it.
            out[2 * i] = left;
            out[2 * i + 1] = right;
        }
        // Set as the audio thread's last act on the voice for this buffer; the release store pairs
        // with the acquire loads in IsPlaying and Update.
        if (finished) {
            v.finished.store(true, std::memory_order_release);
        }
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const SdlAudioConfig& config) {
    // When the flag was already set it belongs to the other backend, so this path throws without
    // clearing it.
    if (gOpen.exchange(true)) {
        throw AudioDeviceError("an SDL audio backend is already open");
    }
    std::string error = TryOpenDevice(config);
    bool fellBack = false;
    if (!error.empty()) {
        // If the dummy driver was asked for and failed, trying it a second time would gain
        // nothing.
        const char* requested = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (requested != nullptr && std::strcmp(requested, "dummy") == 0) {
            gOpen = false;
            throw AudioDeviceError("cannot open the dummy audio driver: " + error);
        }
        Log::Warning("audio: cannot open a sound device (" + error + "); using SDL's dummy driver");
        // Override priority lets the hint win over an SDL_AUDIODRIVER environment variable.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const std::string second = TryOpenDevice(config);
        if (!second.empty()) {
            gOpen = false;
            throw AudioDeviceError("cannot open audio: " + error + "; dummy driver: " + second);
        }
        fellBack = true;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Render casts the stream to interleaved float pairs, so another sample format or channel
    // count would make it misread the buffer.
    if (format != AUDIO_F32SYS || channels != kDeviceChannels) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gOpen = false;
        throw AudioDeviceError("audio device opened in an unexpected format");
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::make_unique<SdlAudioBackend>(Key{}, rate, driver != nullptr ? driver : "", fellBack,
                                             config.channels, config.bufferFrames);
}

SdlAudioBackend::SdlAudioBackend(Key, int deviceRate, std::string driver, bool fellBack, int channels,
                                 int bufferFrames)
    : deviceRate_(deviceRate),
      driver_(std::move(driver)),
      fellBack_(fellBack),
      carrierSamples_(static_cast<std::size_t>(std::max(bufferFrames, 64)) * kDeviceChannels, 0.f),
      channelBusy_(static_cast<std::size_t>(Mix_AllocateChannels(std::max(channels, 1))), false) {
    // The chunk points into carrierSamples_ without copying, so that vector must not be resized or
    // freed while the chunk exists. If the call fails, carrier_ is null and Play refuses each
    // clip.
    carrier_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(carrierSamples_.data()),
                                 static_cast<Uint32>(carrierSamples_.size() * sizeof(float)));
}

SdlAudioBackend::~SdlAudioBackend() {
    // Halting comes first: it stops the effects that still point at the voices freed on the next
    // line.
    Mix_HaltChannel(-1);
    voices_.clear();
    if (carrier_ != nullptr) {
        Mix_FreeChunk(carrier_);  // a quick-loaded chunk does not own carrierSamples_
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

VoiceId SdlAudioBackend::Play(ClipPtr clip, const VoiceParams& params) {
    if (!clip || carrier_ == nullptr || clip->frames() == 0) {
        return kNoVoice;
    }
    auto voice = std::make_unique<Voice>();
    voice->clip = std::move(clip);
    voice->rateRatio = static_cast<double>(voice->clip->sampleRate()) / static_cast<double>(deviceRate_);
    voice->gain = params.gain;
    voice->pitch = params.pitch;
    voice->loop = params.loop;

    // Only this backend uses SDL_mixer's channels, so a channel none of our voices holds
    // is idle: its effect can be registered before it starts, and the first buffer it
    // mixes already carries the clip.
    int channel = 0;
    // Takes the lowest free channel; if none is free, channel ends up equal to the size.
    while (channel < static_cast<int>(channelBusy_.size()) &&
           channelBusy_[static_cast<std::size_t>(channel)]) {
        ++channel;
    }
    if (channel == static_cast<int>(channelBusy_.size())) {
        // Doubles the pool, for example from 16 to 32, so the first new channel is the index
        // already found. The size follows what SDL_mixer reports, and the check below catches a
        // pool that did not grow.
        channelBusy_.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channelBusy_.size()) * 2)), false);
    }
    if (channel >= static_cast<int>(channelBusy_.size()) ||
        Mix_RegisterEffect(channel, &Voice::Render, nullptr, voice.get()) == 0) {
        Log::Warning("audio: no mixer channel for \"" + voice->clip->name() + "\"");
        return kNoVoice;
    }
    Mix_Volume(channel, MIX_MAX_VOLUME);
    // -1 repeats the carrier without end, so the channel does not stop by itself when the clip
    // does.
    if (Mix_PlayChannel(channel, carrier_, -1) < 0) {
        // The effect must go before the return destroys the voice, or the channel would keep a
        // dangling pointer.
        Mix_UnregisterAllEffects(channel);
        Log::Warning("audio: cannot play \"" + voice->clip->name() + "\": " + Mix_GetError());
        return kNoVoice;
    }
    channelBusy_[static_cast<std::size_t>(channel)] = true;
    voice->channel = channel;
    // Ids count upwards and are not reused, so the id of a voice already removed finds nothing and
    // calls with it have no effect.
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(voice));
    return id;
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second->gain = gain;
    }
}

void SdlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second->pitch = pitch;
    }
}

// Clearing the loop lets the current pass play to its end. Setting it on a voice that has already
// finished does not restart it.
void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second->loop = loop;
    }
}

void SdlAudioBackend::Halt(Voice& voice) {
    // Halting takes the audio lock, so once it returns the effect is no longer running
    // and has been unregistered; only then may the voice be freed.
    Mix_HaltChannel(voice.channel);
    channelBusy_[static_cast<std::size_t>(voice.channel)] = false;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        Halt(*it->second);
        voices_.erase(it);
    }
}

// Turns false as soon as the audio thread reaches the end, even before Update removes the voice. A
// paused voice still counts as playing.
bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second->finished.load(std::memory_order_acquire);
}

// Paused channels are not mixed, so their effects do not run and each voice resumes from the
// position it had.
void SdlAudioBackend::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlAudioBackend::Update(float /*unscaledDeltaTime*/) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second->finished.load(std::memory_order_acquire)) {
            Halt(*it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
