/*
 * Keeps one key-to-text table in static members and refills it whenever a component of this class
 * is created. The first instance stays across scene loads; a later one has its object destroyed
 * but still reloads the table, which is how a newly stored language takes effect after a reload.
 * GetTraduction then answers from that table.
 */
#include "game/lang/GameMultiLang.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/lang/LanguageFile.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace game {

eng::Ref<GameMultiLang> GameMultiLang::Instance;
std::unique_ptr<std::unordered_map<std::string, std::string>> GameMultiLang::Fields;
std::string GameMultiLang::loaded_;

void GameMultiLang::onCreate() {
    if (!Instance) {
        Instance = this;
        object().keepAcrossLoads();
    } else {
        scene().destroy(&object());
    }
    LoadLanguage();
}

void GameMultiLang::LoadLanguage() {
    // Created once and cleared on later loads, so no entry of the previous language remains.
    if (!Fields) Fields = std::make_unique<std::unordered_map<std::string, std::string>>();
    Fields->clear();

    eng::PreferencesStore& prefs = Stores::preferences();
    std::string lang = prefs.getString(kLanguageKey, defaultLang);
    // The stored name becomes part of a resource path: only a plain name of an
    // existing language file is taken.
    if (!isPlainLanguageName(lang) || !eng::Resources::textExists("Languages/" + lang)) {
        eng::logError("The stored language '" + lang + "' is not a language file; using '" + defaultLang + "'");
        lang = defaultLang;
    }
    // Set before the file is read, so it names the chosen language even when reading or parsing
    // then fails.
    loaded_ = lang;
    // Here -1 means that no index is stored yet; the drop-down then starts at entry 0.
    if (prefs.getInt(kLanguageIndexKey, -1) == -1) prefs.setInt(kLanguageIndexKey, 0);

    auto text = eng::Resources::loadText("Languages/" + lang);
    if (!text) {
        eng::logError("Language file 'Languages/" + lang + "' not found");
        return;
    }
    auto& table = *Fields;
    // The table was just emptied, so a key already found in it comes from earlier in this same
    // file.
    LanguageParseResult result = parseLanguageText(
        *text, [&](const std::string& key) { return table.count(key) != 0; },
        [&](std::string key, std::string value) { table.emplace(std::move(key), std::move(value)); });
    if (!result.ok)
        eng::logError("Language file 'Languages/" + lang + "': the key [" + result.duplicateKey +
                      "] appears twice; the rest of the file was not read");
}

std::string GameMultiLang::GetTraduction(const std::string& key) {
    // Fields is null until the first LoadLanguage; a call before that ends like a missing key.
    if (Fields) {
        auto it = Fields->find(key);
        if (it != Fields->end()) return it->second;
    }
    eng::logError("There is no key with name: [" + key + "] in your text files");
    return {};
}

} // namespace game
