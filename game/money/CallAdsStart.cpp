#include "game/money/CallAdsStart.h"

#include "engine/core/scene.h"
#include "engine/core/sequence.h"

namespace game {

void CallAdsStart::describe(eng::FieldVisitor& v) {
    v("RewardedAd100Money", RewardedAd100Money);
    v("RewardedAdDiamond", RewardedAdDiamond);
    v("GasAd", GasAd);
    v("DrillAd", DrillAd);
    v("buyScript", buyScript);
    v("btnOn100Money", btnOn100Money);
    v("moneyScp", moneyScp);
    v("genTerrain", genTerrain);
    v("rewardDiamondScreen", rewardDiamondScreen);
    v.handler("reward100Money", this, &CallAdsStart::reward100Money);
    v.handler("RewardBarrier", this, &CallAdsStart::RewardBarrier);
    v.handler("RewardDiamond", this, &CallAdsStart::RewardDiamond);
    v.handler("ClickAdDiamond", this, &CallAdsStart::ClickAdDiamond);
    v.handler("ClickBackDiamond", this, &CallAdsStart::ClickBackDiamond);
    v.handler("ClickAdGasUp", this, &CallAdsStart::ClickAdGasUp);
    v.handler("ClickDrillAd", this, &CallAdsStart::ClickDrillAd);
}

// The test compares against each item's price, which the item sets on its own
// start. Starts run in no fixed order, so when an item has not started yet the
// test waits one frame, by which time every shown item has.
void CallAdsStart::onStart() {
    for (const auto& item : buyScript) {
        if (item && !item->isStarted()) {
            startSequence(testGiftButtonNextFrame());
            return;
        }
    }
    testGiftButton();
}

void CallAdsStart::testGiftButton() {
    bool anyCloseEnough = false;
    for (const auto& item : buyScript)
        if (item && item->testCanBuyless100()) anyCloseEnough = true;
    if (anyCloseEnough && btnOn100Money) btnOn100Money->setShown(true);
}

void CallAdsStart::reward100Money() {
    if (RewardedAd100Money) RewardedAd100Money->Show();
    if (moneyScp) moneyScp->getMoreMoney(kGift, false);
}

// Two segments of the new biome follow the barrier; the barrier's wall goes
// between them so the first one is laid while the way is still closed.
void CallAdsStart::RewardBarrier() {
    if (genTerrain) {
        genTerrain->newTerrain();
        genTerrain->generateNewTerrainFromBarrier();
    }
    if (barrierOB) barrierOB->setShown(false);
    if (genTerrain) genTerrain->generateNewTerrainFromBarrier();
}

void CallAdsStart::RewardDiamond() {
    setTimeScale(0.0f);
    if (rewardDiamondScreen) rewardDiamondScreen->setShown(true);
}

// The gem is paid while the game is still paused, so the balance has changed
// before play resumes.
void CallAdsStart::ClickAdDiamond() {
    if (addMagnet) addMagnet->duplicateValue();
    setTimeScale(1.0f);
    hideDiamondScreen();
    startSequence(showAdLater(RewardedAdDiamond));
}

void CallAdsStart::ClickBackDiamond() {
    if (addMagnet) addMagnet->normalValue();
    setTimeScale(1.0f);
    hideDiamondScreen();
}

void CallAdsStart::ClickAdGasUp() {
    setTimeScale(1.0f);
    startSequence(showAdLater(GasAd));
}

void CallAdsStart::ClickDrillAd() {
    setTimeScale(1.0f);
    startSequence(showAdLater(DrillAd));
}

void CallAdsStart::setTimeScale(float scale) { scene().time().scale = scale; }

void CallAdsStart::hideDiamondScreen() {
    if (rewardDiamondScreen) rewardDiamondScreen->setShown(false);
}

eng::Sequence CallAdsStart::testGiftButtonNextFrame() {
    co_await eng::nextFrame();
    testGiftButton();
}

eng::Sequence CallAdsStart::showAdLater(eng::AssetRef<BaseAds> ad) {
    co_await eng::waitSeconds(kAdDelaySeconds);
    if (ad) ad->Show();
}

} // namespace game
