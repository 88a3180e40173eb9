/*
 * Turns a time into camera offsets by summing seeded 1-D gradient noise. Sample hands its six
 * channels to SumOctaves, which calls SmoothNoise once per octave; that hashes the two integers
 * around its argument into slopes and fades between them. No state is kept between calls, so the
 * result depends on the time and the octave lists alone.
 */
#include "engine/vcam/noise_profile.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint32_t Hash(std::int64_t i, std::uint32_t seed) {
    auto h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
             (static_cast<std::uint64_t>(seed) << 32 | seed);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// Maps the low 16 hash bits to a slope: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
float Gradient(std::int64_t i, std::uint32_t seed) {
    return static_cast<float>(Hash(i, seed) & 0xFFFFu) / 32767.5f - 1.f;
}

float SumOctaves(const std::vector<NoiseOctave>& octaves, double time, std::uint32_t channel) {
    float sum = 0.f;
    for (std::size_t k = 0; k < octaves.size(); ++k) {
        // Channel 0 uses seeds from 1, channel 1 from 17, so a channel has room for 16 octaves
        // before it reuses the next one's seeds.
        const auto seed = static_cast<std::uint32_t>(channel * 16u + k + 1u);
        // A fixed phase per channel and octave keeps channels from crossing 0 together.
        const double phase = 17.31 * channel + 5.77 * static_cast<double>(k);
        sum += octaves[k].amplitude * SmoothNoise(time * octaves[k].frequency + phase, seed);
    }
    return sum;
}

}  // namespace

float SmoothNoise(double x, std::uint32_t seed) {
    const double cell = std::floor(x);
    // Floor, unlike a plain cast, keeps f in [0, 1) for negative x: -0.25 gives cell -1 and f
    // 0.75.
    const auto i = static_cast<std::int64_t>(cell);
    const auto f = static_cast<float>(x - cell);
    const float a = Gradient(i, seed) * f;
    const float b = Gradient(i + 1, seed) * (f - 1.f);
    // The quintic fade is flat at both ends, so the slope does not jump where two cells meet.
    const float fade = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    // Gradient noise peaks at 0.5 in 1-D; doubled to span [-1, 1].
    return std::clamp(2.f * (a + (b - a) * fade), -1.f, 1.f);
}

NoiseSample NoiseProfile::Sample(double time) const {
    NoiseSample s;
    for (int axis = 0; axis < 3; ++axis) {
        s.position[axis] =
            SumOctaves(position[static_cast<std::size_t>(axis)], time, static_cast<std::uint32_t>(axis));
        s.rotation[axis] =
            SumOctaves(rotation[static_cast<std::size_t>(axis)], time, static_cast<std::uint32_t>(axis + 3));
    }
    return s;
}

bool NoiseProfile::empty() const {
    const auto none = [](const auto& channels) {
        // A channel counts as soon as it lists an octave, even one of zero amplitude.
        return std::all_of(channels.begin(), channels.end(), [](const auto& c) { return c.empty(); });
    };
    return none(position) && none(rotation);
}

NoiseProfile NoiseProfile::Handheld() {
    NoiseProfile p;
    p.rotation[0] = {{0.25f, 0.6f}, {0.9f, 0.15f}};
    p.rotation[1] = {{0.2f, 0.8f}, {0.7f, 0.2f}};
    p.rotation[2] = {{0.15f, 0.3f}};
    return p;
}

NoiseProfile NoiseProfile::Shake() {
    NoiseProfile p;
    p.position[0] = {{4.f, 0.05f}, {11.f, 0.02f}};
    p.position[1] = {{4.5f, 0.05f}, {12.f, 0.02f}};
    p.position[2] = {{3.f, 0.02f}};
    p.rotation[0] = {{5.f, 0.6f}, {13.f, 0.25f}};
    p.rotation[1] = {{4.f, 0.6f}, {12.f, 0.25f}};
    p.rotation[2] = {{3.f, 0.4f}, {9.f, 0.15f}};
    return p;
}

}  // namespace engine
