#pragma once
// Names of every key the game persists. Composed keys are plain concatenations with
// no separator, e.g. "Drilllevel", "ItemAmountPropeler", "SlotToolHas12".
#include <array>
#include <string>
#include <string_view>

namespace game {

// Part names, as the shop items' nameItem values ("Propeler" with one "l").
inline constexpr std::string_view kPartDrill = "Drill";
inline constexpr std::string_view kPartGrinder = "Grinder";
inline constexpr std::string_view kPartMagnet = "Magnet";
inline constexpr std::string_view kPartPropeller = "Propeler";
inline constexpr std::array<std::string_view, 4> kPartNames = {kPartDrill, kPartGrinder, kPartMagnet, kPartPropeller};

// Preferences store.
inline constexpr std::string_view kMoneyAmountKey = "MoneyAmount";
inline constexpr std::string_view kHighscoreKey = "Highscore";
inline constexpr std::string_view kToggleSoundKey = "ToggleSound";
inline constexpr std::string_view kLanguageKey = "_language";
inline constexpr std::string_view kLanguageIndexKey = "_language_index";
inline constexpr std::string_view kLevelStageKey = "LevelStage";
inline constexpr std::string_view kChangeLevelBaseKey = "ChangeLevelBase";

// Save file.
inline constexpr std::string_view kRandomTerrainsKey = "RandomTerrains";
inline constexpr std::string_view kNumberNewSavePlaceKey = "NumberNewSavePlace";
inline constexpr std::string_view kTutorialKey = "Tutorial";
inline constexpr std::string_view kTutorialPartsKey = "TutorialParts";
inline constexpr std::string_view kSecondTimeGemKey = "SecondTimeGem";

// Per part kind (preferences store).
std::string partLevelKey(std::string_view part); // part + "level"
std::string partPriceKey(std::string_view part); // part + "price"
std::string itemAmountKey(std::string_view part); // "ItemAmount" + part
std::string itemAmountTotalKey(std::string_view part); // "ItemAmountTotal" + part

// Per tool slot (preferences store); the slot number in plain decimal digits.
std::string slotHasKey(int slotNumber); // "SlotToolHas" + n
std::string toolOfSlotKey(int slotNumber); // "ToolOfSlot" + n
std::string superToolKey(int slotNumber); // "SuperTool" + n

} // namespace game
