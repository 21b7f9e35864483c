/*
 * Compares with the loaded language, so a refused stored name marks the default.
 */
#include "game/lang/LanguageMark.h"

#include "game/lang/GameMultiLang.h"

namespace game {

void LanguageMark::onStart() {
    if (mark) mark->setShown(GameMultiLang::loadedLanguage() == language);
}

} // namespace game
