/*
 * Registers the workshop's component types in the registry it is handed, each under a name equal
 * to its class name. The names are plain strings, so renaming a class leaves its registered name
 * unchanged until the string is edited too.
 */
#include "game/workshop/WorkshopComponents.h"

#include "engine/core/component_registry.h"
#include "game/workshop/BuyItemScript.h"
#include "game/workshop/DragDrop.h"
#include "game/workshop/RotateObject.h"
#include "game/workshop/SlotTool.h"
#include "game/workshop/SlotToolController.h"
#include "game/workshop/TutorialScript.h"
#include "game/workshop/TypeDragOB.h"

namespace game {

void registerWorkshopComponents(eng::ComponentRegistry& registry) {
    registry.add<BuyItemScript>("BuyItemScript");
    registry.add<SlotToolController>("SlotToolController");
    registry.add<SlotTool>("SlotTool");
    registry.add<TypeDragOB>("TypeDragOB");
    registry.add<DragDrop>("DragDrop");
    registry.add<TutorialScript>("TutorialScript");
    registry.add<RotateObject>("RotateObject");
}

} // namespace game
