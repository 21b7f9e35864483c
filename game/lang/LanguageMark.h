#pragma once
// Marks the language button of the language in use: on start, shows `mark`
// when the loaded language table is `language` and hides it otherwise. Like the
// translators it applies once; a language change reloads the scene anyway.
#include <string>

#include "engine/core/scene_object.h"

namespace game {

class LanguageMark : public eng::Component {
public:
    std::string language; // a language file name, as the buttons store it
    eng::Ref<eng::SceneObject> mark;

    void describe(eng::FieldVisitor& v) override {
        v("language", language);
        v("mark", mark);
    }
    void onStart() override;
};

} // namespace game
