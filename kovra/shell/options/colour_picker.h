#pragma once

#include <optional>

namespace kovra {

// Colours in stored form.
inline constexpr int kNoColour = 0x1FFFFFFF;
inline constexpr int kDefaultBackground = 0xC0DCC0;

// Lets the user pick a colour in place of `present`. The sixteen custom colours are kept in the user's settings.
std::optional<int> PickColour(int present);

}  // namespace kovra
