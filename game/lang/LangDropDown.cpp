/*
 * Ties the entries of a drop-down to language names by position: entry i stands for myLangs[i]. On
 * creation it selects the stored index; a later choice stores both index and name, then requests
 * the scene load.
 */
#include "game/lang/LangDropDown.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace game {

void LangDropDown::describe(eng::FieldVisitor& v) {
    v("myLangs", myLangs);
    v.handler("ApplyLanguageChanges", this, &LangDropDown::ApplyLanguageChanges);
}

void LangDropDown::onCreate() {
    drp = object().getComponent<eng::Dropdown>();
    if (!drp) return;
    drp->setValue(Stores::preferences().getInt(kLanguageIndexKey, 0));
    // Subscribed only now, so the initial selection above triggers nothing.
    eng::Ref<LangDropDown> self(this);
    drp->addListener([self](int) {
        if (self) self->languageChosen();
    });
}

void LangDropDown::onDestroy() {
    // Clears the whole listener list of the drop-down, not just the listener added here.
    if (drp) drp->removeAllListeners();
}

void LangDropDown::languageChosen() {
    index = drp->value();
    // The drop-down can have more entries than myLangs: with two names, index 2 is refused and
    // nothing is stored or reloaded.
    if (index < 0 || index >= static_cast<int>(myLangs.size())) {
        eng::logWarning("The language drop-down has no language for entry " + std::to_string(index));
        return;
    }
    Stores::preferences().setInt(kLanguageIndexKey, index);
    Stores::preferences().setString(kLanguageKey, myLangs[static_cast<size_t>(index)]);
    eng::logDebug("language changed to " + myLangs[static_cast<size_t>(index)]);
    ApplyLanguageChanges();
}

void LangDropDown::ApplyLanguageChanges() { scene().requestLoad(0); }

} // namespace game
