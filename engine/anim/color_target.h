#pragma once
// Something with a colour that animation tracks may drive: UI images and texts,
// sprite renderers. An animator finds the first component of a track's object
// that implements it.
#include "engine/core/math.h"

namespace eng {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color animatedColor() const = 0;
    virtual void setAnimatedColor(Color color) = 0;
};

} // namespace eng
