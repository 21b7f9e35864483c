#pragma once
// The language table: key -> translated text, read from "Languages/" + the
// stored language while the scene loads. One instance survives scene loads;
// a copy brought in by a reload rebuilds the shared table and then goes.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/scene_object.h"

namespace game {

class GameMultiLang : public eng::Component {
public:
    static eng::Ref<GameMultiLang> Instance;
    static std::unique_ptr<std::unordered_map<std::string, std::string>> Fields;

    std::string defaultLang = "en";

    void describe(eng::FieldVisitor& v) override { v("defaultLang", defaultLang); }
    void onCreate() override;

    void LoadLanguage();
    // The translation, or an empty text with an error log when the key is missing.
    static std::string GetTraduction(const std::string& key);

    // The language the table was last loaded from (after the stored name was
    // checked). Class-wide like the table: the copy a reload brings in loads it.
    static const std::string& loadedLanguage() { return loaded_; }

private:
    static std::string loaded_;
};

} // namespace game
