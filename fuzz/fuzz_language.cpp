// Language files: any bytes must parse without fault, keys stay unique, a stopped
// parse keeps what came before, and language names never let a path out of the folder.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "game/lang/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> table;
    std::size_t added = 0;
    auto result = game::parseLanguageText(
        text, [&](const std::string& key) { return table.count(key) != 0; },
        [&](std::string key, std::string value) {
            ++added;
            if (value.find("\\n") != std::string::npos) std::abort(); // every escape became a line break
            table.emplace(std::move(key), std::move(value));
        });
    if (added != table.size()) std::abort(); // a key was added twice
    if (!result.ok && table.count(result.duplicateKey) == 0) std::abort();

    std::size_t total = 0;
    for (std::string_view line : game::splitLanguageLines(text)) total += line.size();
    if (total > size) std::abort();

    if (game::isPlainLanguageName(text) &&
        (text.find('/') != std::string_view::npos || text.find("..") != std::string_view::npos))
        std::abort();
    return 0;
}
