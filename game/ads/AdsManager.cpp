/*
 * Drives the ads service and writes its answers onto the shared definitions. onCreate loads at
 * once if the service is ready; otherwise it starts initialisation, and loading follows from
 * OnInitializationComplete. Load answers come back through the listeners built at the end and are
 * matched to definitions by unit id.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/log.h"
#include "game/ads/AdDefinitions.h"

namespace game {

void AdsManager::describe(eng::FieldVisitor& v) {
    v("_gameId", _gameId);
    v("_testMode", _testMode);
    v("_debugMode", _debugMode);
}

void AdsManager::onCreate() {
    Singleton<AdsManager>::onCreate();
    // Without this return a duplicate would go on to initialise the service or request every load
    // a second time.
    if (!isTheInstance()) return; // the duplicate goes at the end of the frame
    // Copies the list but not the ads: the pointers are shared, so flags written through _ads also
    // show on what AdDefinitions::find returns.
    _ads = AdDefinitions::all();
    if (eng::adsService().isInitialized())
        LoadAds();
    else
        InitializeAds();
}

void AdsManager::ShowAds(const std::string& adId) {
    if (_debugMode) eng::logDebug("Chamou o Ad " + adId + " para ser exibido");
}

void AdsManager::ShowBannerAd(const std::string&) {}

void AdsManager::InitializeAds() { eng::adsService().initialize(_gameId, _testMode, initializationListener()); }

// Subscribers run as soon as the request is made, without waiting for the service's answer, so
// they cannot take IsLoaded() for granted. Empty functions in the list are skipped.
void AdsManager::LoadAds() {
    for (const std::shared_ptr<BaseAds>& ad : _ads) {
        if (auto* banner = dynamic_cast<BannerAds*>(ad.get()))
            LoadBanner(*banner);
        else
            eng::adsService().load(ad->AdId(), loadListener());
        // Copied first: a subscriber may change the list.
        std::vector<std::function<void()>> subscribers = ad->OnLoadedAd;
        for (const std::function<void()>& subscriber : subscribers)
            if (subscriber) subscriber();
    }
}

void AdsManager::LoadBanner(BannerAds& banner) {
    eng::adsService().setBannerPosition(eng::BannerPosition::BottomCenter);
    eng::adsService().loadBanner(banner.AdId(), bannerOptions());
}

void AdsManager::OnInitializationComplete() {
    if (_debugMode) eng::logDebug(eng::adsService().displayName() + " completou a inicialização");
    LoadAds();
}

// A failure ends the sequence here: LoadAds is not called, and the definitions keep the flags they
// had.
void AdsManager::OnInitializationFailed(eng::AdsInitializationError error, const std::string& message) {
    if (_debugMode)
        eng::logError(eng::adsService().displayName() + " falhou na inicialização: " + eng::adsErrorName(error) +
                      " - " + message);
}

// The scan does not stop at the first match, so two definitions with the same unit id both get the
// result. Both flags are written together, which clears an earlier failure.
void AdsManager::onAdLoaded(const std::string& adUnitId) {
    if (_debugMode) eng::logDebug("O Ad " + adUnitId + " foi carregado");
    for (const std::shared_ptr<BaseAds>& ad : _ads) {
        if (ad->AdId() != adUnitId) continue;
        ad->IsLoaded(true);
        ad->IsFailedLoaded(false);
    }
}

// Setting the failed flag makes BaseAds::Show return early for this unit until a later load
// succeeds or the definitions are reset.
void AdsManager::onAdFailedToLoad(const std::string& adUnitId, eng::AdsLoadError error, const std::string& message) {
    if (_debugMode) eng::logError("Erro ao carregar: " + adUnitId + " - " + eng::adsErrorName(error) + " - " + message);
    for (const std::shared_ptr<BaseAds>& ad : _ads) {
        if (ad->AdId() != adUnitId) continue;
        ad->IsLoaded(false);
        ad->IsFailedLoaded(true);
    }
}

void AdsManager::OnBannerLoaded() {
    if (_debugMode) eng::logDebug("Banner carregado");
}

void AdsManager::OnBannerError(const std::string& message) {
    if (_debugMode) eng::logDebug("Banner erro: " + message);
}

// The callbacks capture an eng::Ref and test it on each call, because an answer may come after the
// manager is gone; a captured raw pointer would then dangle. The other two builders follow the
// same pattern.
eng::AdsInitializationListener AdsManager::initializationListener() {
    eng::Ref<AdsManager> self(this);
    return {
        [self] {
            if (self) self->OnInitializationComplete();
        },
        [self](eng::AdsInitializationError error, const std::string& message) {
            if (self) self->OnInitializationFailed(error, message);
        },
    };
}

eng::AdsLoadListener AdsManager::loadListener() {
    eng::Ref<AdsManager> self(this);
    return {
        [self](const std::string& id) {
            if (self) self->onAdLoaded(id);
        },
        [self](const std::string& id, eng::AdsLoadError error, const std::string& message) {
            if (self) self->onAdFailedToLoad(id, error, message);
        },
    };
}

eng::BannerLoadOptions AdsManager::bannerOptions() {
    eng::Ref<AdsManager> self(this);
    return {
        [self] {
            if (self) self->OnBannerLoaded();
        },
        [self](const std::string& message) {
            if (self) self->OnBannerError(message);
        },
    };
}

} // namespace game
