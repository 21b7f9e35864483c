#pragma once
// The depth meter as the machine sees it: at the end of a run the machine asks
// it to keep the depth reached if it beats the best one. The depth meter derives
// from this, so the machine does not depend on the camera and labels module.
#include "engine/core/scene_object.h"

namespace game {

class BestDepthKeeper : public eng::Component {
public:
    virtual void tryHighScore() = 0;
};

} // namespace game
