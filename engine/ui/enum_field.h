#pragma once
// Enumerations in scene data are written as words ("center", "radial"). The
// visitor sees a text; the word is turned back into the value right away.
#include <string>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace eng {

template <class E, size_t N>
void enumField(FieldVisitor& v, const char* name, E& value, const std::pair<E, const char*> (&words)[N]) {
    std::string text;
    for (const auto& [e, word] : words)
        if (e == value) text = word;
    const std::string before = text;
    v(name, text);
    if (text == before) return;
    for (const auto& [e, word] : words)
        if (text == word) {
            value = e;
            return;
        }
    logWarning(std::string("UI field '") + name + "' has no value '" + text + "'");
}

} // namespace eng
