#pragma once
// What a terrain piece asks, once its blocks are built, to place pickups in it.
// The pickup placer derives from this.
#include "engine/core/scene_object.h"

namespace game {

class DiamondPlacer : public eng::Component {
public:
    virtual void DiamondNow() = 0;
};

} // namespace game
