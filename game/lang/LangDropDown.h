#pragma once
// A language drop-down: each entry names a language file; choosing one stores
// it and reloads the scene, which reads the new language while it loads.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/dropdown.h"

namespace game {

class LangDropDown : public eng::Component {
public:
    std::vector<std::string> myLangs;
    eng::Ref<eng::Dropdown> drp;
    int index = 0;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;
    void onDestroy() override;
    void ApplyLanguageChanges();

private:
    void languageChosen();
};

// The same on a drop-down whose entries are rich text.
class RichLabelLangDropDown : public LangDropDown {};

} // namespace game
