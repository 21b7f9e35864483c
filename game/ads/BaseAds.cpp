/*
 * Forwards a show request to the current AdsManager, and does nothing when there is none.
 */
#include "game/ads/BaseAds.h"

#include "game/ads/AdsManager.h"

namespace game {

void BaseAds::Show() {
    if (IsFailedLoaded()) return;
    if (AdsManager::Instance) AdsManager::Instance->ShowAds(AdId());
}

} // namespace game
