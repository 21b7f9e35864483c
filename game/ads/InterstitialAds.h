#pragma once
// A full-screen unit.
#include "game/ads/BaseAds.h"

namespace game {

class InterstitialAds : public BaseAds {};

} // namespace game
