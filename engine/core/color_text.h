#pragma once
// Colours written as text in game data: "#rrggbb" or "#rrggbbaa".
#include <string>

#include "engine/core/math.h"

namespace eng {

// False (out untouched) when the text is not such a colour.
bool parseHexColor(const std::string& text, Color& out);

} // namespace eng
