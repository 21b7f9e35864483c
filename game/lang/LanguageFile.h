#pragma once
// The language file format: one "key=value" entry per line. Lines break at
// "\r\n" and at a lone "\n" (a lone "\r" stays in the line); lines without "="
// and lines starting with "#" are skipped; the key is everything before the
// first "=", the value everything after it, neither trimmed; a backslash
// followed by n in a value becomes a line break. Keys must be unique. A UTF-8
// byte-order mark at the start of the text is skipped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

std::vector<std::string_view> splitLanguageLines(std::string_view text);

struct LanguageParseResult {
    bool ok = true;
    std::string duplicateKey; // set when the parse stopped at a repeated key
};

// Adds the entries in file order; stops at the first repeated key (entries read
// before it stay). `has` tells whether a key is already in the table.
LanguageParseResult parseLanguageText(std::string_view text, const std::function<bool(const std::string&)>& has,
                                      const std::function<void(std::string, std::string)>& add);

// A stored language name is trusted only if it names a file directly inside the
// language folder: no separators, no "..", nothing empty.
bool isPlainLanguageName(std::string_view name);

} // namespace game
