/*
 * Checks the whole text first and converts it afterwards, so a bad digit never reaches std::stoul.
 */
#include "engine/core/color_text.h"

#include <cctype>

namespace eng {

bool parseHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    // Alpha stays 1 for the short form: "#ff8000" gives 1, 128/255, 0, 1.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i)
        channels[i] = static_cast<float>(std::stoul(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace eng
