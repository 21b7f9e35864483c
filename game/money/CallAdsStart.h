#pragma once
// The bonus offers: the +100 gift in the workshop for a player just short of a
// purchase, the break-through into the next biome at a barrier, the doubling of
// a big gem and the resume step of the gas and fast-drill offers. Every bonus is
// granted at once; where an ad unit belongs to an offer it is asked to show,
// which at most writes a debug line.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "game/ads/BaseAds.h"
#include "game/collect/AddMoneyMagnet.h"
#include "game/collect/GemRewardOffer.h"
#include "game/money/MoneyScript.h"
#include "game/workshop/BuyItemScript.h"
#include "game/world/GenerateTerrain.h"

namespace game {

class CallAdsStart : public eng::Component, public GemRewardOffer {
public:
    static constexpr std::int32_t kGift = 100;
    static constexpr double kAdDelaySeconds = 0.2; // game time between resuming and the ad request

    eng::AssetRef<BaseAds> RewardedAd100Money;
    eng::AssetRef<BaseAds> RewardedAdDiamond;
    eng::AssetRef<BaseAds> GasAd;
    eng::AssetRef<BaseAds> DrillAd;
    std::vector<eng::Ref<BuyItemScript>> buyScript;
    eng::Ref<eng::SceneObject> btnOn100Money;
    eng::Ref<MoneyScript> moneyScp;
    eng::Ref<GenerateTerrain> genTerrain;
    eng::Ref<eng::SceneObject> rewardDiamondScreen;
    eng::Ref<eng::SceneObject> barrierOB; // handed over by the barrier the machine has just reached
    eng::Ref<AddMoneyMagnet> addMagnet; // handed over by the collector whose gem is on offer

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    void reward100Money();
    void RewardBarrier();
    void RewardDiamond() override;
    void takeGemMagnet(AddMoneyMagnet& magnet) override { addMagnet.reset(&magnet); }
    void ClickAdDiamond();
    void ClickBackDiamond();
    void ClickAdGasUp();
    void ClickDrillAd();

    // Shows the gift button when any shop item could be bought with 100 more.
    void testGiftButton();

private:
    void setTimeScale(float scale);
    void hideDiamondScreen();
    eng::Sequence testGiftButtonNextFrame();
    eng::Sequence showAdLater(eng::AssetRef<BaseAds> ad);
};

} // namespace game
