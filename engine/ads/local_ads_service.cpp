/*
 * Simulates an advertising network by turning each request into a queued closure that runs in a
 * later delivery. Requests are recorded first, then checked against the initialisation state and
 * the configured answers, and the outcome is fixed at that moment. Delivery counts the queued
 * closures down and runs those that are due. The initialised flag changes on delivery, not on
 * request, so a load made straight after the first `initialize` still fails.
 */
#include "engine/ads/local_ads_service.h"

namespace eng {

LocalAdsService& LocalAdsService::shared() {
    static LocalAdsService service;
    return service;
}

// Pending answers are dropped without running, so their callbacks never hear back.
void LocalAdsService::reset() {
    initialized_ = false;
    initializationFails_.reset();
    unitAnswers_.clear();
    otherUnits_ = UnitAnswer::loads();
    delay_ = 1;
    pending_.clear();
    initializeCalls_.clear();
    loadRequests_.clear();
    bannerRequests_.clear();
    bannerPosition_.reset();
}

// The delay is copied into the entry, so changing it later affects only new requests.
void LocalAdsService::queue(std::function<void()> answer) { pending_.push_back({delay_, std::move(answer)}); }

const LocalAdsService::UnitAnswer& LocalAdsService::answerFor(const std::string& unitId) const {
    auto it = unitAnswers_.find(unitId);
    return it == unitAnswers_.end() ? otherUnits_ : it->second;
}

void LocalAdsService::initialize(const std::string& gameId, bool testMode, AdsInitializationListener listener) {
    initializeCalls_.push_back({gameId, testMode});
    // A configured failure takes precedence over the empty id check.
    std::optional<Failure> failure = initializationFails_;
    if (!failure && gameId.empty()) failure = Failure{AdsInitializationError::InvalidArgument, "the game id is empty"};
    if (failure) {
        queue([listener, failure = *failure] {
            if (listener.failed) listener.failed(failure.error, failure.message);
        });
        return;
    }
    queue([this, listener] {
        // Set before the callback runs, so that `completed` can already load units successfully. A
        // failed initialisation leaves the flag as it was.
        initialized_ = true;
        if (listener.completed) listener.completed();
    });
}

void LocalAdsService::load(const std::string& unitId, AdsLoadListener listener) {
    loadRequests_.push_back(unitId);
    // Capturing by reference is fine here because `fail` runs only inside this call. The closure
    // it queues outlives the call and therefore holds copies.
    auto fail = [&](AdsLoadError error, std::string message) {
        queue([listener, unitId, error, message = std::move(message)] {
            if (listener.failed) listener.failed(unitId, error, message);
        });
    };
    // Checked before the id, so an empty id on an uninitialised service reports NotInitialized.
    if (!initialized_) return fail(AdsLoadError::NotInitialized, "the service is not initialized");
    if (unitId.empty()) return fail(AdsLoadError::InvalidArgument, "the ad unit id is empty");
    const UnitAnswer& answer = answerFor(unitId);
    switch (answer.kind) {
        case UnitAnswer::Kind::Loads:
            queue([listener, unitId] {
                if (listener.loaded) listener.loaded(unitId);
            });
            return;
        case UnitAnswer::Kind::Fails:
            return fail(answer.error, answer.message);
        case UnitAnswer::Kind::Unknown:
            return fail(AdsLoadError::UnknownUnit, "there is no ad unit '" + unitId + "' for this game");
    }
}

void LocalAdsService::loadBanner(const std::string& unitId, BannerLoadOptions options) {
    bannerRequests_.push_back(unitId);
    auto error = [&](std::string message) {
        queue([options, message = std::move(message)] {
            if (options.error) options.error(message);
        });
    };
    if (!initialized_) return error("the service is not initialized");
    if (unitId.empty()) return error("the ad unit id is empty");
    const UnitAnswer& answer = answerFor(unitId);
    switch (answer.kind) {
        case UnitAnswer::Kind::Loads:
            queue([options] {
                if (options.loaded) options.loaded();
            });
            return;
        case UnitAnswer::Kind::Fails:
            return error(answer.message);
        case UnitAnswer::Kind::Unknown:
            return error("there is no ad unit '" + unitId + "' for this game");
    }
}

void LocalAdsService::deliverAnswers() {
    // Answers may ask for more (a completed initialisation loads the units):
    // those are queued behind and wait for a later delivery.
    std::vector<Pending> taken;
    // Emptying the member first also keeps the loop valid: a callback that queues a request
    // appends to `pending_`, not to the vector being walked.
    taken.swap(pending_);
    std::vector<Pending> waiting;
    for (Pending& p : taken) {
        // Decrementing before the test makes a delay of 1 run at the next delivery. A delay of 3
        // goes to 2, then 1, and runs on the third.
        if (--p.deliveriesLeft > 0)
            waiting.push_back(std::move(p));
        else
            p.answer();
    }
    // Requests made by callbacks go behind the older waiting ones with their countdown untouched,
    // which keeps the queue in request order.
    waiting.insert(waiting.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.swap(waiting);
}

} // namespace eng
