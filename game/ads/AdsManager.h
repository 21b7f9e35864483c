#pragma once
// Connects the game to the advertising service. On every scene load it makes
// sure the service is initialised, asks it to load every ad definition of
// "Data/Ads" and records each unit's result on its definition. It never shows
// an advertisement: a show request writes at most a debug line. It logs only
// when _debugMode is set.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "game/ads/BannerAds.h"
#include "game/ads/BaseAds.h"
#include "game/util/Singleton.h"

namespace game {

class AdsManager : public Singleton<AdsManager> {
public:
    std::string _gameId;
    bool _testMode = true;
    bool _debugMode = false;
    std::vector<std::shared_ptr<BaseAds>> _ads;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;

    void ShowAds(const std::string& adId);
    void ShowBannerAd(const std::string& adId);

    void InitializeAds();
    void LoadAds();
    void LoadBanner(BannerAds& banner);

    // The service's answers.
    void OnInitializationComplete();
    void OnInitializationFailed(eng::AdsInitializationError error, const std::string& message);
    void onAdLoaded(const std::string& adUnitId);
    void onAdFailedToLoad(const std::string& adUnitId, eng::AdsLoadError error, const std::string& message);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);

private:
    // Listeners that reach this manager only while it lives.
    eng::AdsInitializationListener initializationListener();
    eng::AdsLoadListener loadListener();
    eng::BannerLoadOptions bannerOptions();
};

} // namespace game
