/*
 * Maps a tool number to its part's stock key in one switch, whose default also takes numbers that
 * isKnownTool rejects, such as -1 or 4.
 */
#include "game/workshop/ToolNumbers.h"

#include "game/save/PersistedKeys.h"

namespace game {

std::string stockKeyOfTool(int toolNumber) {
    switch (toolNumber) {
        case kToolDrill:
            return itemAmountKey(kPartDrill);
        case kToolGrinder:
            return itemAmountKey(kPartGrinder);
        case kToolMagnet:
            return itemAmountKey(kPartMagnet);
        default:
            return itemAmountKey(kPartPropeller);
    }
}

} // namespace game
