// The rules of the player's name, as typed into the settings popup and as saved.
//
//   field.SetText(PlayerName::ForTyping(field.text()));     // on every change
//   if (auto name = PlayerName::ForSaving(typed); !name.empty()) datas.SetPlayerName(name);
//
// A name is shown in capitals. Control characters (line breaks, tabs, C1 controls,
// bidirectional overrides) are removed, since they break the one-line layout or
// reorder what others see. The length is capped at kMaxCharacters characters as a
// reader counts them: a letter with its combining accents, an emoji with its skin tone
// or joined parts, or a flag counts once, and a cap never splits one. Saving also trims
// white space at both ends, so a name of spaces alone is empty (and keeps the old name).
#pragma once

#include <string>
#include <string_view>

namespace Zorvan::PlayerName {

inline constexpr int kMaxCharacters = 16;

// Upper case, control characters removed, capped; inner and outer spaces kept so a
// player can type a space between words.
std::string ForTyping(std::string_view typed);
// Trimmed of white space at both ends, then as ForTyping.
std::string ForSaving(std::string_view typed);
// Characters as a reader counts them (see above).
int CharacterCount(std::string_view text);

}  // namespace Zorvan::PlayerName
