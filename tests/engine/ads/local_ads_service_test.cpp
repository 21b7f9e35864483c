// The local advertising service answers like a remote one: never inside the call
// that asked, in order, after as many deliveries as it is told, and with the
// outcome a test set for initialisation and for each unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ads_answer_system.h"
#include "engine/ads/local_ads_service.h"
#include "engine/core/scene.h"

namespace {

using eng::AdsInitializationError;
using eng::AdsLoadError;
using eng::LocalAdsService;
using UnitAnswer = LocalAdsService::UnitAnswer;

// Writes every answer it gets as one line, so a test compares what arrived.
struct Answers {
    std::vector<std::string> lines;

    // The callbacks capture this object's address, so it must stay in place and alive until the
    // service has delivered or dropped them.
    eng::AdsInitializationListener initialization() {
        return {[this] { lines.push_back("initialized"); },
                [this](AdsInitializationError e, const std::string& m) {
                    lines.push_back(std::string("initialization failed ") + eng::adsErrorName(e) + " " + m);
                }};
    }
    eng::AdsLoadListener load() {
        // The unit id is part of every line, which lets a test tell apart the answers to several
        // loads and see their order.
        return {[this](const std::string& id) { lines.push_back("loaded " + id); },
                [this](const std::string& id, AdsLoadError e, const std::string& m) {
                    lines.push_back("failed " + id + " " + eng::adsErrorName(e) + " " + m);
                }};
    }
    // Banner callbacks carry no unit id and no error code, so these lines can be matched to
    // requests only by their order.
    eng::BannerLoadOptions banner() {
        return {[this] { lines.push_back("banner loaded"); },
                [this](const std::string& m) { lines.push_back("banner error " + m); }};
    }
};

class LocalAds : public ::testing::Test {
protected:
    // Brings the service to the initialized state and then drops the "initialized" line, so a
    // test's comparison holds only the answers it asked for itself. The call stays in the
    // service's own record of initializations.
    void initialize() {
        service.initialize("1234", true, answers.initialization());
        service.deliverAnswers();
        answers.lines.clear();
    }
    LocalAdsService service;
    Answers answers;
};

TEST_F(LocalAds, InitializationCompletesOnALaterDeliveryAndOnlyThenCountsAsInitialized) {
    service.initialize("1234", false, answers.initialization());
    // The answer is queued during the call and handed out by deliverAnswers; until then the
    // service also does not count as initialized.
    EXPECT_TRUE(answers.lines.empty()) << "no answer inside the call";
    EXPECT_FALSE(service.isInitialized());
    service.deliverAnswers();
    EXPECT_EQ(answers.lines, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(service.isInitialized());
    // The size is asserted first because the next lines index into the record.
    ASSERT_EQ(service.initializeCalls().size(), 1u);
    EXPECT_EQ(service.initializeCalls()[0].gameId, "1234");
    EXPECT_FALSE(service.initializeCalls()[0].testMode);
}

TEST_F(LocalAds, AFailedInitializationReportsItsErrorAndLeavesTheServiceUninitialized) {
    struct Case {
        const char* name;
        std::string gameId;
        bool failureSet;
        std::string expected;
    };
    const Case cases[] = {
        {"set by the test", "1234", true, "initialization failed AD_BLOCKER_DETECTED blocked"},
        {"no game id", "", false, "initialization failed INVALID_ARGUMENT the game id is empty"},
    };
    for (const Case& c : cases) {
        // Each case gets its own service and recorder, so a failure set for one case cannot leak
        // into the next.
        LocalAdsService fresh;
        Answers got;
        // Only the first case sets a failure. The second has to fail because of its empty game id
        // alone.
        if (c.failureSet) fresh.failInitialization(AdsInitializationError::AdBlockerDetected, "blocked");
        fresh.initialize(c.gameId, true, got.initialization());
        fresh.deliverAnswers();
        EXPECT_EQ(got.lines, std::vector<std::string>{c.expected}) << c.name;
        EXPECT_FALSE(fresh.isInitialized()) << c.name;
    }
}

TEST_F(LocalAds, EachUnitLoadsFailsOrIsUnknownAsSet) {
    initialize();
    service.setUnitAnswer("gift", UnitAnswer::loads());
    service.setUnitAnswer("gem", UnitAnswer::fails(AdsLoadError::NoFill, "nothing to show"));
    service.setUnitAnswer("typo", UnitAnswer::unknown());
    // All five requests go into one delivery, which shows that answers keep the order of the
    // requests even when successes and failures mix. "unlisted" has no answer set and loads by
    // default, while the empty id is refused as an invalid argument.
    for (const char* id : {"gift", "gem", "typo", "unlisted", ""}) service.load(id, answers.load());
    EXPECT_TRUE(answers.lines.empty());
    service.deliverAnswers();
    EXPECT_EQ(answers.lines,
              (std::vector<std::string>{
                  "loaded gift",
                  "failed gem NO_FILL nothing to show",
                  "failed typo UNKNOWN_UNIT there is no ad unit 'typo' for this game",
                  "loaded unlisted",
                  "failed  INVALID_ARGUMENT the ad unit id is empty",
              }));
    // Requests are recorded whatever their outcome, including the one with the empty id.
    EXPECT_EQ(service.loadRequests(), (std::vector<std::string>{"gift", "gem", "typo", "unlisted", ""}));
}

TEST_F(LocalAds, UnitsWithoutTheirOwnAnswerFollowTheAnswerForOthers) {
    initialize();
    // The answer for other units is only a fallback. "known" has an answer of its own and still
    // loads, while "stranger" falls through to unknown.
    service.setOtherUnitsAnswer(UnitAnswer::unknown());
    service.setUnitAnswer("known", UnitAnswer::loads());
    service.load("known", answers.load());
    service.load("stranger", answers.load());
    service.deliverAnswers();
    EXPECT_EQ(answers.lines,
              (std::vector<std::string>{"loaded known",
                                        "failed stranger UNKNOWN_UNIT there is no ad unit 'stranger' for this game"}));
}

TEST_F(LocalAds, ALoadBeforeInitializationFails) {
    // The fixture's initialize() is left out on purpose. The refusal still travels through a
    // delivery like any other answer, for units and banners alike.
    service.load("gift", answers.load());
    service.loadBanner("strip", answers.banner());
    service.deliverAnswers();
    EXPECT_EQ(answers.lines,
              (std::vector<std::string>{"failed gift NOT_INITIALIZED the service is not initialized",
                                        "banner error the service is not initialized"}));
}

TEST_F(LocalAds, BannersKeepTheirPositionAndAnswerThroughTheirOptions) {
    initialize();
    // The position is an empty optional until one is set, so "never placed" differs from every
    // real position.
    EXPECT_FALSE(service.bannerPosition().has_value());
    service.setBannerPosition(eng::BannerPosition::BottomCenter);
    EXPECT_EQ(service.bannerPosition(), eng::BannerPosition::BottomCenter);
    // The same per-unit answers serve banners, but only the message reaches the banner's error
    // callback; the error kind is dropped.
    service.setUnitAnswer("broken", UnitAnswer::fails(AdsLoadError::InternalError, "no banner today"));
    service.loadBanner("strip", answers.banner());
    service.loadBanner("broken", answers.banner());
    service.deliverAnswers();
    EXPECT_EQ(answers.lines, (std::vector<std::string>{"banner loaded", "banner error no banner today"}));
    EXPECT_EQ(service.bannerRequests(), (std::vector<std::string>{"strip", "broken"}));
    EXPECT_TRUE(service.loadRequests().empty()) << "banners are not unit loads";
}

TEST_F(LocalAds, AnswersWaitTheSetNumberOfDeliveries) {
    initialize();
    // The delay is set before the load it applies to. With 3, the first two deliveries leave the
    // answer pending and the third hands it out.
    service.setAnswerDelay(3);
    service.load("gift", answers.load());
    service.deliverAnswers();
    service.deliverAnswers();
    EXPECT_TRUE(answers.lines.empty());
    EXPECT_EQ(service.pendingAnswers(), 1u);
    service.deliverAnswers();
    EXPECT_EQ(answers.lines, std::vector<std::string>{"loaded gift"});
    EXPECT_EQ(service.pendingAnswers(), 0u);

    service.setAnswerDelay(0); // never inside the asking call
    service.load("gem", answers.load());
    // The single line is still "loaded gift" from above. A delay of 0 therefore behaves like 1:
    // the answer comes with the next delivery.
    EXPECT_EQ(answers.lines.size(), 1u);
    service.deliverAnswers();
    EXPECT_EQ(answers.lines.back(), "loaded gem");
}

TEST_F(LocalAds, ARequestMadeWhileAnsweringWaitsForTheNextDelivery) {
    // The way a game loads its units once initialisation completes.
    service.initialize("1234", true,
                       {[&] {
                            // This runs inside deliverAnswers, so the load joins the queue while
                            // it is being worked off. The service must already count as
                            // initialized here, or the load would be answered with
                            // NOT_INITIALIZED.
                            answers.lines.push_back("initialized");
                            service.load("gift", answers.load());
                        },
                        {}});
    // One call must not go on to answers queued during it; otherwise a handler that asks again
    // each time would keep a single delivery running.
    service.deliverAnswers();
    EXPECT_EQ(answers.lines, std::vector<std::string>{"initialized"});
    service.deliverAnswers();
    EXPECT_EQ(answers.lines, (std::vector<std::string>{"initialized", "loaded gift"}));
}

TEST_F(LocalAds, ResetForgetsInitializationAnswersPendingAndRecords) {
    initialize();
    service.setUnitAnswer("gift", UnitAnswer::unknown());
    service.load("gift", answers.load());
    // A load is still pending and a unit answer is set at this point, so the reset has something
    // of each kind to forget.
    service.reset();
    EXPECT_FALSE(service.isInitialized());
    EXPECT_EQ(service.pendingAnswers(), 0u);
    EXPECT_TRUE(service.initializeCalls().empty());
    EXPECT_TRUE(service.loadRequests().empty());
    // The reset also took back the initialization, so without this the load below would be
    // refused.
    initialize();
    service.load("gift", answers.load());
    service.deliverAnswers();
    EXPECT_EQ(answers.lines, std::vector<std::string>{"loaded gift"}) << "the unit's answer was forgotten";
}

TEST_F(LocalAds, TheSceneDeliversAnswersAtTheStartOfAFrameBeforeComponentsRun) {
    // A component that asks during one frame and notes the frame the answer came in.
    struct Asker : eng::Component {
        LocalAdsService* service = nullptr;
        // Frame numbers, with -1 for "not yet", so the assertions can tell a missing event from
        // one in an early frame.
        long askedIn = -1, answeredIn = -1;
        long answerSeenByFrame = -1; // the frame whose own callback already saw the answer
        void onFrame() override {
            // Comparing this frame with answeredIn reveals the order within a frame. If the answer
            // arrives before the callbacks, both are the same frame; if it arrived after them,
            // this callback would notice it one frame later.
            if (answeredIn >= 0 && answerSeenByFrame < 0) answerSeenByFrame = time().frameNumber;
            // Asks once only, so later frames cannot overwrite askedIn or start another
            // initialization.
            if (askedIn >= 0) return;
            askedIn = time().frameNumber;
            service->initialize("1234", true, {[this] { answeredIn = time().frameNumber; }, {}});
        }
    };
    // The installed service is a global pointer to a member of this fixture. It has to be cleared
    // again before the test ends, or later tests would reach a destroyed service.
    eng::installAdsService(&service);
    eng::Scene scene;
    scene.addSystem<eng::AdsAnswerSystem>();
    Asker* asker = scene.createObject("Asker")->addComponent<Asker>();
    asker->service = &service;
    // One frame asks and the next one answers; the third leaves room for a late answer to be
    // noticed, so the comparison below can fail clearly.
    for (int i = 0; i < 3; ++i) scene.runFrame(0.02f);
    eng::installAdsService(nullptr);

    ASSERT_GE(asker->askedIn, 0);
    EXPECT_GT(asker->answeredIn, asker->askedIn) << "a later frame";
    EXPECT_EQ(asker->answerSeenByFrame, asker->answeredIn) << "delivered before that frame's callbacks";
}

TEST(AdsServiceChoice, TheLocalServiceServesUnlessAnotherIsInstalled) {
    // Addresses are compared, since the point is which object serves and not how it behaves.
    // Installing null brings back the shared local service rather than leaving none.
    EXPECT_EQ(&eng::adsService(), &LocalAdsService::shared());
    LocalAdsService other;
    eng::installAdsService(&other);
    EXPECT_EQ(&eng::adsService(), &other);
    eng::installAdsService(nullptr);
    EXPECT_EQ(&eng::adsService(), &LocalAdsService::shared());
}

} // namespace
