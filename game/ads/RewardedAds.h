#pragma once
// A rewarded unit: the bonus offers ask one of these to show.
#include "game/ads/BaseAds.h"

namespace game {

class RewardedAds : public BaseAds {};

} // namespace game
