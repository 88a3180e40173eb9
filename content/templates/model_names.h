// The names level files may use for decor models and sign icons.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Zorvan::Content {

// "randomTree" becomes one of the trees, drawn when the level is built.
inline constexpr std::array<std::string_view, 6> kDecorModels = {"tree", "pine",  "bush",
                                                                 "rock", "house", "randomTree"};
inline constexpr std::array<std::string_view, 5> kSignIcons = {"arrowLeft", "arrowRight", "warning", "jump",
                                                               "police"};

// The dressing sets a level may ask for, one per world; named like the catalog's themes.
inline constexpr std::array<std::string_view, 4> kDressingThemes = {"day", "sunset", "night", "snow"};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
std::string ListOf(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names) {
        out += (out.empty() ? "" : ", ") + std::string(n);
    }
    return out;
}

}  // namespace Zorvan::Content
