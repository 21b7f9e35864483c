#pragma once
// A banner unit: loaded as a banner at the bottom of the screen; a request to
// show it does nothing.
#include "game/ads/BaseAds.h"

namespace game {

class BannerAds : public BaseAds {
public:
    void Show() override {}
};

} // namespace game
