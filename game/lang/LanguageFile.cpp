/*
 * Turns the text of a language file into keys and values, and checks language names.
 * parseLanguageText cuts the text into lines, splits each at its first "=" and hands over the
 * parts as strings of their own. The lines from splitLanguageLines are only views, valid while the
 * text they were cut from lives.
 */
#include "game/lang/LanguageFile.h"

namespace game {

std::vector<std::string_view> splitLanguageLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        size_t end = i;
        // An empty line has end equal to start; without that test a break at index 0 would read
        // before the text.
        if (end > start && text[end - 1] == '\r') --end; // "\r\n" is one break
        lines.push_back(text.substr(start, end - start));
        start = i + 1;
    }
    // What follows the last break is a line too, even when empty: "a=1" plus a break gives "a=1"
    // and "".
    lines.push_back(text.substr(start));
    return lines;
}

namespace {
std::string unescapeLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // The bound keeps a backslash at the very end as it is. A doubled backslash is no escape:
        // two of them before an n give one backslash and a line break.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}
} // namespace

LanguageParseResult parseLanguageText(std::string_view text, const std::function<bool(const std::string&)>& has,
                                      const std::function<void(std::string, std::string)>& add) {
    LanguageParseResult result;
    // Editors on Windows start UTF-8 files with a byte-order mark; it is not part of the first key.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    for (std::string_view line : splitLanguageLines(text)) {
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (!line.empty() && line[0] == '#') continue;
        std::string key(line.substr(0, eq));
        if (has(key)) {
            result.ok = false;
            result.duplicateKey = key;
            return result;
        }
        add(std::move(key), unescapeLineBreaks(line.substr(eq + 1)));
    }
    return result;
}

bool isPlainLanguageName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Refuses two dots in a row anywhere, so "a..b" fails as well, while "a.b" passes.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

} // namespace game
