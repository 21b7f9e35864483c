/*
 * A scope guard over three static values of BlockSimplification: the constructor copies the
 * current ones before overwriting them, and the destructor writes the copies back, so a test that
 * leaves early through a failed ASSERT restores them too.
 */
#pragma once
// Sets the shared simplification parameters for one test and restores them afterwards.
#include <cstdint>

#include "game/terrain/BlockSimplification.h"

namespace game::testing {

class SimplificationParameters {
public:
    SimplificationParameters(std::int64_t epsilon, IntPoint lower, IntPoint upper)
        : savedEpsilon_(BlockSimplification::epsilon), savedLower_(BlockSimplification::currentLowerPoint),
          savedUpper_(BlockSimplification::currentUpperPoint) {
        BlockSimplification::epsilon = epsilon;
        BlockSimplification::currentLowerPoint = lower;
        BlockSimplification::currentUpperPoint = upper;
    }
    ~SimplificationParameters() {
        BlockSimplification::epsilon = savedEpsilon_;
        BlockSimplification::currentLowerPoint = savedLower_;
        BlockSimplification::currentUpperPoint = savedUpper_;
    }
    // Copying is off because each copy would write the saved values back once more, possibly over
    // newer ones.
    SimplificationParameters(const SimplificationParameters&) = delete;
    SimplificationParameters& operator=(const SimplificationParameters&) = delete;

private:
    std::int64_t savedEpsilon_;
    IntPoint savedLower_;
    IntPoint savedUpper_;
};

} // namespace game::testing
