// AudioClip: a sound held in memory as PCM samples.
//
//   auto clip = AudioClip::FromFloat("beep", 44100, 1, samples);   // mono float in [-1, 1]
//   float s = clip->Sample(frame, channel);                        // any format reads as float
//
// A clip is immutable once made and is shared (std::shared_ptr<const AudioClip>) between
// the sources that play it and the backend voices still mixing it. Samples of stereo
// clips are interleaved (left, right). Rates of 44.1 and 48 kHz are the usual ones; any
// positive rate plays, resampled by the backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat { Float32, Int16 };

class AudioClip {
  public:
    // Throw std::invalid_argument for a rate <= 0, a channel count other than 1 or 2, or a
    // sample count that is not a whole number of frames.
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                      std::vector<float> samples);
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    std::size_t frames() const { return frames_; }
    // Duration in seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

    // The sample at `frame` of `channel`, as a float in [-1, 1]; 0 outside the clip.
    float Sample(std::size_t frame, int channel) const;
    // The largest absolute sample value.
    float Peak() const;

    const std::vector<float>& floatSamples() const { return floats_; }
    const std::vector<std::int16_t>& int16Samples() const { return ints_; }

    // Construction goes through FromFloat and FromInt16.
    struct Key {
      private:
        Key() = default;
        friend class AudioClip;
    };
    AudioClip(Key, std::string name, int sampleRate, int channels, SampleFormat format, std::size_t samples);

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    SampleFormat format_;
    std::size_t frames_;
    std::vector<float> floats_;
    std::vector<std::int16_t> ints_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
