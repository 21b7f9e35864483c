/*
 * Builds the composed key names by joining a fixed word with a part name or slot number; the fixed
 * word comes second for level and price and first for the rest.
 */
#include "game/save/PersistedKeys.h"

namespace game {
namespace {

std::string joined(std::string_view first, std::string_view second) {
    std::string key;
    key.reserve(first.size() + second.size());
    key.append(first).append(second);
    return key;
}

} // namespace

std::string partLevelKey(std::string_view part) { return joined(part, "level"); }
std::string partPriceKey(std::string_view part) { return joined(part, "price"); }
std::string itemAmountKey(std::string_view part) { return joined("ItemAmount", part); }
std::string itemAmountTotalKey(std::string_view part) { return joined("ItemAmountTotal", part); }

// The to_string temporary lives until joined has copied it into the returned key.
std::string slotHasKey(int slotNumber) { return joined("SlotToolHas", std::to_string(slotNumber)); }
std::string toolOfSlotKey(int slotNumber) { return joined("ToolOfSlot", std::to_string(slotNumber)); }
std::string superToolKey(int slotNumber) { return joined("SuperTool", std::to_string(slotNumber)); }

} // namespace game
