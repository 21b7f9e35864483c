/*
 * Writes both frame settings to the scene's clock when the component starts.
 */
#include "game/run_flow/FPSScript.h"

#include "engine/core/scene.h"

namespace game {

void FPSScript::onStart() {
    eng::GameTime& clocks = scene().time();
    clocks.verticalSync = false;
    clocks.targetFrameRate = targetFrameRate;
}

} // namespace game
