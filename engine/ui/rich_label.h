#pragma once
// A label whose text carries markup: <b>, <color=#rrggbb>, <size=N> (see rich_text.h).
#include "engine/ui/label.h"

namespace eng {

class RichLabel : public Label {
public:
    std::vector<TextSpan> spans(float scale, float alpha) const override;
};

} // namespace eng
