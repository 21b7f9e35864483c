#pragma once
// Rich text markup into styled spans:
//   <b>bold</b>   <color=#rrggbb>tinted</color> (also #rgb, #rrggbbaa and a few
//   names: white, black, red, green, blue, yellow, orange, grey)   <size=N>N units</size>
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything that
// is not a well-formed known tag stays in the text as written.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/text_layout.h"

namespace eng {

std::vector<TextSpan> parseRichText(std::string_view markup, const TextSpan& base);

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; nothing when not a colour.
std::optional<Color> parseColorText(std::string_view text);

} // namespace eng
