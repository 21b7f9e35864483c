/*
 * Mixes a graphic's own colour, state tint and inherited opacity into one paint colour, and
 * declares its data fields.
 */
#include "engine/ui/ui_graphic.h"

namespace eng {

void UiGraphic::describeGraphic(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

Color UiGraphic::paintColor(float alpha) const { return paintColor(color, alpha); }

Color UiGraphic::paintColor(Color base, float alpha) const {
    Color c = base * stateTint_;
    c.a *= alpha;
    return c;
}

} // namespace eng
