/*
 * Both translators look up their key in the shared language table on start; a missing key leaves
 * the label with empty text.
 */
#include "game/lang/TextTranslator.h"

#include "engine/ui/label.h"
#include "engine/ui/rich_label.h"
#include "game/lang/GameMultiLang.h"

namespace game {

void TextTranslator::onStart() {
    if (auto* label = object().getComponent<eng::Label>()) label->text = GameMultiLang::GetTraduction(key);
}

void RichLabelTranslator::onStart() {
    if (auto* label = object().getComponent<eng::RichLabel>()) label->text = GameMultiLang::GetTraduction(key);
}

} // namespace game
