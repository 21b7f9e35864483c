/*
 * Makes the recorded merge show available to scene data under its class name.
 */
#include "game/demo/DemoComponents.h"

#include "engine/core/component_registry.h"
#include "game/demo/FakeMergeForVideo.h"

namespace game {

void registerDemoComponents(eng::ComponentRegistry& registry) { registry.add<FakeMergeForVideo>("FakeMergeForVideo"); }

} // namespace game
