/*
 * Reads and changes integers in the preferences store, keeping each result within bounds and
 * writing it straight back.
 */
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
    const int value = Stores::preferences().getInt(key);
    // std::clamp needs lowest <= highest. With 0..4, a stored 9 becomes 4 and a stored -2 becomes
    // 0.
    const int safe = std::clamp(value, lowest, highest);
    if (safe != value) {
        logStoredValueOutOfRange(key, value, std::to_string(safe));
        // Stored back, so the next reader finds a usable value and the fault is reported once.
        Stores::preferences().setInt(key, safe);
    }
    return safe;
}

int addToStoredNumber(std::string_view key, int delta) {
    // Widened before the addition: 2147483647 + 1 is 2147483648 here, which the clamp brings back
    // to 2147483647, where a plain int sum would overflow.
    const std::int64_t sum = static_cast<std::int64_t>(Stores::preferences().getInt(key)) + delta;
    const int value = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
    Stores::preferences().setInt(key, value);
    return value;
}

} // namespace game
