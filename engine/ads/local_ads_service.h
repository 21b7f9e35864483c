#pragma once
// The advertising service of this build: there is no network, and nothing is
// ever shown. It answers each request the way a real network would, a frame or
// more later when the frame delivers its answers, and tests decide what it
// answers: initialisation succeeds or fails, each unit loads, fails or is
// unknown. It keeps a record of what it was asked.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"

namespace eng {

class LocalAdsService : public AdsService {
public:
    // What a load of one unit ends in.
    struct UnitAnswer {
        enum class Kind { Loads, Fails, Unknown };
        Kind kind = Kind::Loads;
        AdsLoadError error = AdsLoadError::NoFill;
        std::string message;

        static UnitAnswer loads() { return {}; }
        static UnitAnswer fails(AdsLoadError error, std::string message) {
            return {Kind::Fails, error, std::move(message)};
        }
        static UnitAnswer unknown() { return {Kind::Unknown, AdsLoadError::UnknownUnit, {}}; }
    };

    struct InitializeCall {
        std::string gameId;
        bool testMode = false;
    };

    // The one the process uses unless another service was installed.
    static LocalAdsService& shared();

    std::string displayName() const override { return "LocalAds"; }
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode, AdsInitializationListener listener) override;
    void load(const std::string& unitId, AdsLoadListener listener) override;
    void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void loadBanner(const std::string& unitId, BannerLoadOptions options) override;
    void deliverAnswers() override;

    // --- what it answers ---
    void succeedInitialization() { initializationFails_.reset(); }
    void failInitialization(AdsInitializationError error, std::string message) {
        initializationFails_ = Failure{error, std::move(message)};
    }
    void setUnitAnswer(const std::string& unitId, UnitAnswer answer) { unitAnswers_[unitId] = std::move(answer); }
    // The answer for every unit without one of its own (at first: it loads).
    void setOtherUnitsAnswer(UnitAnswer answer) { otherUnits_ = std::move(answer); }
    // How many deliveries an answer waits for; at least 1, so it never comes
    // back within the call that asked.
    void setAnswerDelay(int deliveries) { delay_ = deliveries < 1 ? 1 : deliveries; }
    // As at the start of the process: not initialised, every unit loads, nothing
    // pending, nothing recorded.
    void reset();

    // --- what it was asked ---
    const std::vector<InitializeCall>& initializeCalls() const { return initializeCalls_; }
    const std::vector<std::string>& loadRequests() const { return loadRequests_; }
    const std::vector<std::string>& bannerRequests() const { return bannerRequests_; }
    std::optional<BannerPosition> bannerPosition() const { return bannerPosition_; }
    size_t pendingAnswers() const { return pending_.size(); }

private:
    struct Failure {
        AdsInitializationError error;
        std::string message;
    };
    struct Pending {
        int deliveriesLeft;
        std::function<void()> answer;
    };
    const UnitAnswer& answerFor(const std::string& unitId) const;
    void queue(std::function<void()> answer);

    bool initialized_ = false;
    std::optional<Failure> initializationFails_;
    std::map<std::string, UnitAnswer> unitAnswers_;
    UnitAnswer otherUnits_;
    int delay_ = 1;
    std::vector<Pending> pending_;
    std::vector<InitializeCall> initializeCalls_;
    std::vector<std::string> loadRequests_;
    std::vector<std::string> bannerRequests_;
    std::optional<BannerPosition> bannerPosition_;
};

} // namespace eng
