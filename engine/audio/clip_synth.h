// ClipSynth: the game's sound effects, synthesised at start-up.
//
//   auto clips = ClipSynth::MakeAll();        // name → clip, every sound below
//   ClipPtr coin = ClipSynth::Make("coin");
//
// Sounds: "click" (a soft tick), "coin" (a two-note chime), "key" (a rising glassy
// arpeggio), "jump" (an upward swoop), "blast" (a noisy explosion with a low boom),
// "siren" (a police wail; loopable), "win" (a short major fanfare), "lose" (a falling
// minor line), "engine" (a motor hum; loopable, meant to be pitched with the speed),
// "screech" (tyres squealing in a drift; loopable).
// Every sound is shaped by envelopes and soft harmonics, has a peak below 1 and is the
// same on every run (noise comes from a fixed-seed generator). Loopable sounds hold a
// whole number of cycles of every frequency, so their end joins their start without a
// click. Mono float samples at the given rate.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipSynth {
  public:
    static const std::vector<std::string>& Names();
    // Throws std::invalid_argument for a name not in Names().
    static ClipPtr Make(std::string_view name, int sampleRate = 44100);
    static std::map<std::string, ClipPtr> MakeAll(int sampleRate = 44100);
    // Whether the named sound is made to loop ("siren", "engine", "screech").
    static bool IsLoopable(std::string_view name);
};

}  // namespace engine
