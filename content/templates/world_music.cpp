#include "content/templates/world_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

namespace Zorvan::Content {

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Semitones above the key's root: a chord is a root and the two notes above it.
struct Chord {
    int root;
    int third;
    int fifth;
};

enum class Voice { Pluck, Bell, Soft };

struct Song {
    double rootHz;
    double bpm;
    std::array<Chord, 4> chords;  // one bar each
    Voice lead;
    double padLevel;
};

Song SongFor(std::string_view theme) {
    if (theme == "sunset") {  // A minor, laid back: i VI III VII
        return {220.0, 100.0, {{{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}}, Voice::Pluck, 0.35};
    }
    if (theme == "night") {  // D minor, slow and soft: i VI III VII
        return {146.83, 88.0, {{{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}}, Voice::Soft, 0.5};
    }
    if (theme == "snow") {  // F major, bells: I V vi IV
        return {174.61, 108.0, {{{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}}, Voice::Bell, 0.3};
    }
    // C major, bright: I V vi IV
    return {261.63, 120.0, {{{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}}, Voice::Pluck, 0.25};
}

double Hz(double root, int semitones) {
    return root * std::pow(2.0, semitones / 12.0);
}

// One note of `length` seconds at time t since its start; zero outside it.
double Note(Voice voice, double t, double hz, double length) {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    const double release = std::min(1.0, (length - t) / 0.05);
    const double phase = kTwoPi * hz * t;
    switch (voice) {
        case Voice::Pluck:
            return (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * std::exp(-t * 7.0) * release;
        case Voice::Bell:
            return (std::sin(phase) + 0.4 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase)) *
                   std::exp(-t * 4.0) * release;
        case Voice::Soft:
            return std::sin(phase) * std::min(1.0, t / 0.04) * std::exp(-t * 2.5) * release;
    }
    return 0.0;
}

std::vector<float> Render(const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double bar = beat * 4.0;
    const auto frames = static_cast<std::size_t>(std::llround(bar * 4.0 * kRate));
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const auto barIndex = std::min<std::size_t>(3, static_cast<std::size_t>(t / bar));
        const Chord& c = song.chords[barIndex];
        const double inBar = t - static_cast<double>(barIndex) * bar;
        double sum = 0.0;
        // Bass: the chord's root an octave down on every beat.
        const double inBeat = std::fmod(inBar, beat);
        sum += 0.5 * Note(Voice::Soft, inBeat, Hz(song.rootHz / 2.0, c.root), beat);
        // Arpeggio in eighths: root, third, fifth, octave, fifth, third...
        static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        const double eighth = beat / 2.0;
        const auto step = static_cast<std::size_t>(inBar / eighth) % 8;
        const int notes[4] = {c.root, c.third, c.fifth, c.root + 12};
        sum +=
            0.32 * Note(song.lead, std::fmod(inBar, eighth), Hz(song.rootHz, notes[kPattern[step]]), eighth);
        // A pad holding the chord through the bar, swelling in and out.
        const double swell = std::sin(std::numbers::pi * inBar / bar);
        for (int n : {c.root, c.third, c.fifth}) {
            sum += song.padLevel * 0.12 * swell * std::sin(kTwoPi * Hz(song.rootHz, n) * t);
        }
        out[i] = static_cast<float>(sum);
    }
    float peak = 0.f;
    for (float v : out) {
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0.f) {
        for (float& v : out) {
            v *= 0.7f / peak;
        }
    }
    return out;
}

}  // namespace

engine::ClipPtr WorldMusic(std::string_view theme) {
    static std::mutex mutex;
    static std::map<std::string, engine::ClipPtr, std::less<>> made;
    const std::string_view key = theme == "sunset" || theme == "night" || theme == "snow" ? theme : "day";
    // A level's preparation may synthesise its loop on a worker while the game plays.
    const std::lock_guard lock(mutex);
    auto it = made.find(key);
    if (it == made.end()) {
        const std::string name = "music-" + std::string(key);
        it =
            made.emplace(std::string(key), engine::AudioClip::FromFloat(name, kRate, 1, Render(SongFor(key))))
                .first;
    }
    return it->second;
}

}  // namespace Zorvan::Content
