/*
 * Turns the player's first entry into one call of generateNewTerrain on the object tagged
 * GameController.
 */
#include "game/world/GenerateTerrainTrigger.h"

#include "engine/core/scene.h"
#include "game/world/GenerateTerrain.h"

namespace game {

void GenerateTerrainTrigger::describe(eng::FieldVisitor& v) { v("cantGenerate", cantGenerate); }

void GenerateTerrainTrigger::onTriggerEnter(const eng::Collision& other) {
    if (!other.other || !other.other->compareTag("Player") || cantGenerate) return;
    // Set before the lookup, so the trigger is used up even when no generator is found.
    cantGenerate = true;
    eng::SceneObject* controller = scene().findWithTag("GameController");
    if (GenerateTerrain* generator = controller ? controller->getComponent<GenerateTerrain>() : nullptr)
        generator->generateNewTerrain();
}

} // namespace game
