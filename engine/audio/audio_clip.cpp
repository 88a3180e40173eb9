/*
 * Builds PCM clips and reads them back as floats whatever their format. The factories have the
 * constructor check the layout and count the frames, then move the samples into the one vector
 * that matches the format and hand the clip out as const; the other vector stays empty.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(Key, std::string name, int sampleRate, int channels, SampleFormat format,
                     std::size_t samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), format_(format), frames_(0) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("audio clip \"" + name_ + "\": sample rate must be positive");
    }
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("audio clip \"" + name_ + "\": 1 or 2 channels, not " +
                                    std::to_string(channels));
    }
    // The channel check must come first, as a count of 0 would make this a remainder by zero.
    if (samples % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip \"" + name_ +
                                    "\": sample count is not a whole number of frames");
    }
    frames_ = samples / static_cast<std::size_t>(channels);
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels,
                                            SampleFormat::Float32, samples.size());
    clip->floats_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples) {
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, SampleFormat::Int16,
                                            samples.size());
    clip->ints_ = std::move(samples);
    return clip;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    if (frame >= frames_ || channel < 0 || channel >= channels_) {
        return 0.f;
    }
    // Interleaved index: in a stereo clip, frame 3 of channel 1 is sample 3 × 2 + 1 = 7.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (format_ == SampleFormat::Float32) {
        return floats_[i];
    }
    // Dividing by 32768 maps -32768 to exactly -1, and 32767 to just under 1.
    return static_cast<float>(ints_[i]) / 32768.f;
}

// At least one of the two vectors is empty, so at most one loop does work; a clip with no samples
// gives 0.
float AudioClip::Peak() const {
    float peak = 0.f;
    for (float s : floats_) {
        peak = std::max(peak, std::abs(s));
    }
    for (std::int16_t s : ints_) {
        peak = std::max(peak, std::abs(static_cast<float>(s)) / 32768.f);
    }
    return peak;
}

}  // namespace engine
