#include "game/workshop/StoredNumbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/save/Stores.h"

namespace game {

void logStoredValueOutOfRange(std::string_view key, int value, std::string_view usedInstead) {
    eng::logError("Stored value out of range: " + std::string(key) + " = " + std::to_string(value) + ", using " +
                  std::string(usedInstead));
}

int storedNumberInRange(std::string_view key, int lowest, int highest) {
    int value = Stores::preferences().getInt(key);
    if (value < lowest) {
        logStoredValueOutOfRange(key, value, std::to_string(lowest));
        return lowest;
    }
    if (value > highest) {
        logStoredValueOutOfRange(key, value, std::to_string(highest));
        return highest;
    }
    return value;
}

int addToStoredNumber(std::string_view key, int delta) {
    const std::int64_t sum = static_cast<std::int64_t>(Stores::preferences().getInt(key)) + delta;
    const int value = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
    Stores::preferences().setInt(key, value);
    return value;
}

} // namespace game
