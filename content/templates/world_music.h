// The music of the four worlds: a short loop per theme, synthesised when first asked for
// (on any thread; a level's preparation asks for its world's ahead of the level).
//
// Each loop is four bars of a chord progression in the world's key and tempo: a bass on
// the beat, a plucked or bell-like arpeggio over it and a soft pad, every note enveloped
// so that the loop's end runs into its start. Mono, 22.05 kHz.
//
//   source.SetClip(WorldMusic("sunset"));   // "day", "sunset", "night", "snow"; day otherwise
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace Zorvan::Content {

engine::ClipPtr WorldMusic(std::string_view theme);

}  // namespace Zorvan::Content
