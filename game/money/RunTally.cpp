/*
 * Creates the one tally on first use and shares it afterwards.
 */
#include "game/money/RunTally.h"

namespace game {

RunTally& RunTally::instance() {
    static RunTally tally;
    return tally;
}

} // namespace game
