#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Samples a function of time (seconds) over `seconds` at `rate`.
std::vector<float> Render(int rate, double seconds, const std::function<double(double)>& f) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<float>(f(static_cast<double>(i) / rate));
    }
    return out;
}

// Scales to the given peak; one-shot sounds also get 2 ms fades at both ends so they
// never start or stop on a step.
void Finish(std::vector<float>& s, int rate, float peak, bool loopable) {
    float maxAbs = 0.f;
    for (float v : s) {
        maxAbs = std::max(maxAbs, std::abs(v));
    }
    if (maxAbs > 0.f) {
        const float k = peak / maxAbs;
        for (float& v : s) {
            v *= k;
        }
    }
    if (!loopable) {
        const std::size_t fade = std::min(s.size() / 2, static_cast<std::size_t>(rate / 500));
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            s[i] *= g;
            s[s.size() - 1 - i] *= g;
        }
    }
}

// A quick linear attack into an exponential decay.
double Envelope(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// A bell-like note: partials at the given ratios, the higher ones dying faster.
double Bell(double t, double freq, double decay, std::initializer_list<std::pair<double, double>> partials) {
    if (t < 0.0) {
        return 0.0;
    }
    double sum = 0.0;
    for (const auto& [ratio, amp] : partials) {
        sum += amp * std::sin(kTwoPi * freq * ratio * t) * Envelope(t, 0.003, decay / ratio);
    }
    return sum;
}

// A warm tone (sine with a few soft harmonics) under an attack/release envelope.
double Warm(double t, double freq, double length, double vibrato = 0.0) {
    if (t < 0.0 || t > length) {
        return 0.0;
    }
    const double phase = kTwoPi * freq * t + vibrato * std::sin(kTwoPi * 5.5 * t);
    const double tone = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
    const double attack = std::min(1.0, t / 0.015);
    const double release = std::min(1.0, (length - t) / 0.08);
    return tone * attack * release * std::exp(-t / (length * 1.5));
}

// Fixed-seed noise in [-1, 1]: the same sequence on every run and machine.
class Noise {
  public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

  private:
    std::uint64_t state_ = 0x5EEDC0FFEEULL;
};

std::vector<float> Click(int rate) {
    auto s = Render(rate, 0.06, [](double t) {
        return std::sin(kTwoPi * 2200 * t) * std::exp(-t / 0.006) +
               0.6 * std::sin(kTwoPi * 1100 * t) * std::exp(-t / 0.014);
    });
    Finish(s, rate, 0.5f, false);
    return s;
}

std::vector<float> Coin(int rate) {
    auto s = Render(rate, 0.5, [](double t) {
        const auto partials = {std::pair{1.0, 1.0}, std::pair{2.0, 0.3}, std::pair{3.0, 0.1}};
        return 0.8 * Bell(t, 987.77, 0.09, partials) * (t < 0.09 ? 1.0 : std::exp(-(t - 0.09) / 0.02)) +
               Bell(t - 0.08, 1318.51, 0.18, partials);
    });
    Finish(s, rate, 0.6f, false);
    return s;
}

std::vector<float> KeyPickup(int rate) {
    auto s = Render(rate, 0.7, [](double t) {
        const double notes[] = {1046.5, 1318.51, 1567.98, 2093.0};
        const auto glassy = {std::pair{1.0, 1.0}, std::pair{2.76, 0.25}, std::pair{5.4, 0.08}};
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) {
            sum += Bell(t - 0.06 * i, notes[i], i == 3 ? 0.3 : 0.15, glassy);
        }
        return sum;
    });
    Finish(s, rate, 0.55f, false);
    return s;
}

std::vector<float> Jump(int rate) {
    constexpr double kLength = 0.35;
    constexpr double kFrom = 220.0;
    constexpr double kTo = 880.0;
    const double k = std::log(kTo / kFrom) / kLength;
    auto s = Render(rate, kLength, [&](double t) {
        // Exponential sweep; the phase is the closed-form integral of the frequency.
        const double phase = kTwoPi * kFrom * (std::exp(k * t) - 1.0) / k;
        const double tone = std::sin(phase) + 0.2 * std::sin(2 * phase);
        const double fall = 1.0 - t / kLength;
        return tone * std::min(1.0, t / 0.01) * fall * fall;
    });
    Finish(s, rate, 0.6f, false);
    return s;
}

std::vector<float> Blast(int rate) {
    Noise noise;
    double low = 0.0;
    auto s = Render(rate, 1.3, [&](double t) {
        // Noise through a one-pole low-pass that closes as the blast dies down.
        const double cutoff = 3000.0 * std::exp(-t / 0.25) + 200.0;
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
        low += a * (noise.Next() - low);
        const double rumble = low * Envelope(t, 0.004, 0.35);
        const double boomPhase = kTwoPi * (35.0 * t + 55.0 * 0.15 * (1.0 - std::exp(-t / 0.15)));
        const double boom = std::sin(boomPhase) * Envelope(t, 0.006, 0.4);
        return 1.6 * rumble + 0.9 * boom;
    });
    Finish(s, rate, 0.9f, false);
    return s;
}

std::vector<float> Siren(int rate) {
    // Wails between 550 and 1050 Hz once every 2 s. The phase is the exact integral of
    // the frequency, so over one period it advances by a whole 800 × 2 cycles.
    constexpr double kPeriod = 2.0;
    constexpr double kCentre = 800.0;
    constexpr double kSwing = 250.0;
    auto s = Render(rate, kPeriod, [&](double t) {
        const double phase =
            kTwoPi * (kCentre * t - kSwing * kPeriod / kTwoPi * std::cos(kTwoPi * t / kPeriod));
        return std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    });
    Finish(s, rate, 0.5f, true);
    return s;
}

std::vector<float> Win(int rate) {
    auto s = Render(rate, 1.4, [](double t) {
        return Warm(t, 523.25, 0.14) + Warm(t - 0.12, 659.25, 0.14) + Warm(t - 0.24, 783.99, 0.14) +
               1.2 * Warm(t - 0.36, 1046.5, 1.0, 0.02);
    });
    Finish(s, rate, 0.6f, false);
    return s;
}

std::vector<float> Lose(int rate) {
    auto s = Render(rate, 1.35, [](double t) {
        double sum = Warm(t, 392.0, 0.24) + Warm(t - 0.25, 369.99, 0.24) + Warm(t - 0.5, 349.23, 0.24);
        const double u = t - 0.75;
        if (u >= 0.0) {
            // The last note sags a little as it fades.
            const double phase = kTwoPi * (329.63 * u - 12.0 * u * u);
            const double tone = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
            sum += tone * std::min(1.0, u / 0.015) * std::max(0.0, 1.0 - u / 0.6);
        }
        return sum;
    });
    Finish(s, rate, 0.6f, false);
    return s;
}

std::vector<float> Engine(int rate) {
    // A 60 Hz hum with falling harmonics, throbbing at 30 Hz. One second holds a whole
    // number of cycles of each, so the loop is seamless at any rate.
    auto s = Render(rate, 1.0, [](double t) {
        const double harmonics[] = {1.0, 0.6, 0.35, 0.2, 0.1};
        double sum = 0.0;
        for (int k = 0; k < 5; ++k) {
            sum += harmonics[k] * std::sin(kTwoPi * 60.0 * (k + 1) * t);
        }
        return sum * (1.0 + 0.3 * std::sin(kTwoPi * 30.0 * t));
    });
    Finish(s, rate, 0.6f, true);
    return s;
}

std::vector<float> Screech(int rate) {
    // Tyres squealing: two high partials whose phase wobbles at 12 and 7 Hz, rough with a
    // fast tremolo. Every rate divides one second, so the loop joins without a click.
    auto s = Render(rate, 1.0, [](double t) {
        const double wobble = 0.9 * std::sin(kTwoPi * 12.0 * t) + 0.5 * std::sin(kTwoPi * 7.0 * t);
        const double a = std::sin(kTwoPi * 1900.0 * t + 3.0 * wobble);
        const double b = std::sin(kTwoPi * 2850.0 * t + 4.5 * wobble);
        return (a + 0.55 * b) * (0.75 + 0.25 * std::sin(kTwoPi * 40.0 * t));
    });
    Finish(s, rate, 0.45f, true);
    return s;
}

using Maker = std::vector<float> (*)(int);

const std::vector<std::pair<std::string, Maker>>& Table() {
    static const std::vector<std::pair<std::string, Maker>> table{
        {"click", Click}, {"coin", Coin}, {"key", KeyPickup}, {"jump", Jump},     {"blast", Blast},
        {"siren", Siren}, {"win", Win},   {"lose", Lose},     {"engine", Engine}, {"screech", Screech},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& ClipSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : Table()) {
            out.push_back(name);
        }
        return out;
    }();
    return names;
}

ClipPtr ClipSynth::Make(std::string_view name, int sampleRate) {
    if (sampleRate < 8000) {
        throw std::invalid_argument("synthesised clips need a sample rate of at least 8000 Hz");
    }
    for (const auto& [n, maker] : Table()) {
        if (n == name) {
            return AudioClip::FromFloat(n, sampleRate, 1, maker(sampleRate));
        }
    }
    throw std::invalid_argument("no synthesised clip named \"" + std::string(name) + "\"");
}

std::map<std::string, ClipPtr> ClipSynth::MakeAll(int sampleRate) {
    std::map<std::string, ClipPtr> out;
    for (const std::string& name : Names()) {
        out.emplace(name, Make(name, sampleRate));
    }
    return out;
}

bool ClipSynth::IsLoopable(std::string_view name) {
    return name == "siren" || name == "engine" || name == "screech";
}

}  // namespace engine
