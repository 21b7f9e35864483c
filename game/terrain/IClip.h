#pragma once
// A shape that cuts the terrain. The terrain asks for the outline first, then the
// bounds, then once per candidate cell whether that cell may be touched.
#include "engine/core/math.h"
#include "game/terrain/ClipBounds.h"
#include "game/terrain/Polygon.h"

namespace game {

class IClip {
public:
    virtual ~IClip() = default;

    virtual ClipBounds GetBounds() const = 0;
    // One closed ring in integer units; lent to the terrain for one clip only.
    virtual const Polygon& GetVertices() = 0;
    // p is a cell centre, size its edge length. False skips the cell without clipping.
    virtual bool CheckBlockOverlapping(eng::Vec2 p, float size) const = 0;
};

} // namespace game
