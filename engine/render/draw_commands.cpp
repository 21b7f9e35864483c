/*
 * Builds a UI text block holding one non-bold span; outline, shadow and remaining layout options
 * keep their defaults.
 */
#include "engine/render/draw_commands.h"

#include <utility>

namespace eng {

UiText UiText::plain(std::string text, float size, Color color, Vec2 position, FontRole role) {
    UiText t;
    t.spans.push_back(TextSpan{std::move(text), color, size, false});
    t.layout.role = role;
    t.position = position;
    return t;
}

} // namespace eng
