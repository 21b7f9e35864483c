#pragma once
// Every ad definition in the resource folder "Data/Ads", read once and shared:
// one JSON file per unit, {"kind": "banner" | "interstitial" | "rewarded",
// "_adId": "..."}, in file-name order. A file that does not read as a definition
// is reported with its path and left out.
#include <memory>
#include <string>
#include <vector>

#include "game/ads/BaseAds.h"

namespace game {

class AdDefinitions {
public:
    static constexpr const char* kFolder = "Data/Ads";

    // Read on first use of each resource folder.
    static const std::vector<std::shared_ptr<BaseAds>>& all();
    // The definition read from Data/Ads/<name>.json, or null.
    static std::shared_ptr<BaseAds> find(const std::string& name);
    // Every definition as it was read: both flags false, no subscribers.
    static void resetAll();

    // Scene data names a definition by its file name: {"Ad": "RewardedMoney"}.
    static void registerAssetKind();
};

} // namespace game
