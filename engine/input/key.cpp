/*
 * Gives each Key its printable name from a table indexed by the enumerator's value, so the names
 * must keep the order of the enum.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {

namespace {
// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames{
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Left", "Right", "Up", "Down",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete", "Home", "End",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Back",
};
// clang-format on
}  // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count equals the table's size and gets "None"; so does a negative value, which the cast
    // makes huge.
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
