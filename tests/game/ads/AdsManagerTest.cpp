// The ads manager over the local advertising service: initialisation, the load
// of every definition, the flags each answer leaves, the show requests, and its
// log lines, which it writes only with its debug flag set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_answer_system.h"
#include "engine/ads/local_ads_service.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_record.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "game/ads/AdDefinitions.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAd.h"
#include "game/ads/InterstitialAds.h"
#include "game/ads/RewardedAds.h"

using namespace game;
using eng::AdsLoadError;
using eng::LogLevel;
using UnitAnswer = eng::LocalAdsService::UnitAnswer;

namespace {

// Makes a definition outside the shipped set, filled through the same JSON reader, so a test can
// pick any id, including one that two definitions share.
std::shared_ptr<BaseAds> rewarded(const std::string& id) {
    auto ad = std::make_shared<RewardedAds>();
    std::string error;
    EXPECT_TRUE(eng::readJsonRecord(nlohmann::json{{"_adId", id}}, *ad, error)) << error;
    return ad;
}

// Each test starts with an uninitialised local service and an empty scene. Nothing is answered on
// its own: requests are recorded at once, and their answers arrive as frames are run.
class Ads : public ::testing::Test {
protected:
    // The definitions are shared by the whole process and carry loaded and failed flags, so they
    // are reset here to keep one test's results out of the next.
    void SetUp() override {
        eng::Resources::setRoot(std::string(DRILL_DATA_DIR) + "/resources");
        AdDefinitions::resetAll();
        eng::installAdsService(&service);
        scene.addSystem<eng::AdsAnswerSystem>();
    }
    // The scene is shut down and its destroyed objects flushed while the service is still
    // installed. The global pointer is cleared afterwards, before the service member it refers to
    // goes away.
    void TearDown() override {
        scene.quit();
        scene.flushDestroyed();
        eng::installAdsService(nullptr);
        AdDefinitions::resetAll();
    }
    // A manager with its scene values set before it is created, as a scene load does.
    AdsManager* makeManager(bool debug, const std::string& gameId = "4417803") {
        eng::SceneObject* object = nullptr;
        AdsManager* manager = nullptr;
        {
            // The guard must go out of scope before activate(). It holds back the manager's
            // creation, which reads the game id and debug flag; without it those would still have
            // their default values.
            eng::Scene::BuildGuard building(scene);
            object = scene.createObject("Ads Manager");
            manager = object->addComponent<AdsManager>();
            manager->_gameId = gameId;
            manager->_debugMode = debug;
        }
        scene.activate({object});
        return manager;
    }
    void frame() { scene.runFrame(0.02f); }
    // Returns the shared object rather than a copy, so flags the manager sets later can be read
    // through the pointer.
    std::shared_ptr<BaseAds> definition(const char* name) {
        std::shared_ptr<BaseAds> ad = AdDefinitions::find(name);
        EXPECT_NE(ad, nullptr) << name;
        return ad;
    }

    // Declared before the scene so that it is destroyed after it, since members are destroyed in
    // reverse order.
    eng::LocalAdsService service;
    eng::Scene scene;
};

TEST_F(Ads, TheShippedDefinitionsAreABannerAnInterstitialAndFourRewardedUnitsWithDistinctIds) {
    const auto& all = AdDefinitions::all();
    int banners = 0, interstitials = 0, rewards = 0;
    std::vector<std::string> ids;
    for (const auto& ad : all) {
        // Adds the bool as 0 or 1, so each counter ends up as the number of definitions of that
        // type.
        banners += dynamic_cast<BannerAds*>(ad.get()) != nullptr;
        interstitials += dynamic_cast<InterstitialAds*>(ad.get()) != nullptr;
        rewards += dynamic_cast<RewardedAds*>(ad.get()) != nullptr;
        EXPECT_FALSE(ad->AdId().empty());
        EXPECT_FALSE(ad->IsLoaded());
        EXPECT_FALSE(ad->IsFailedLoaded());
        ids.push_back(ad->AdId());
    }
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewards, 4);
    // adjacent_find compares neighbours only, so the ids must be sorted for equal ones to meet.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two definitions share an id";
    for (const char* reward : {"RewardedMoney", "RewardedDiamond", "RewardedGas", "RewardedDrill"})
        EXPECT_NE(dynamic_cast<RewardedAds*>(definition(reward).get()), nullptr) << reward;
}

// Follows the start-up frame by frame: creating the manager asks for initialisation, the first
// frame completes it and sends the load requests, and the second brings the answers.
TEST_F(Ads, AFreshProcessInitializesThenLoadsEveryDefinitionAndRecordsTheResults) {
    // Has to be set before the manager's requests are answered. One failing unit among good ones
    // shows that each result reaches its own definition.
    service.setUnitAnswer(definition("RewardedGas")->AdId(), UnitAnswer::fails(AdsLoadError::NoFill, "empty"));
    AdsManager* manager = makeManager(false);
    EXPECT_EQ(AdsManager::Instance.get(), manager);
    EXPECT_EQ(manager->_ads, AdDefinitions::all()) << "the shared definitions themselves";
    ASSERT_EQ(service.initializeCalls().size(), 1u);
    EXPECT_EQ(service.initializeCalls()[0].gameId, "4417803");
    EXPECT_TRUE(service.initializeCalls()[0].testMode) << "test mode unless the scene says otherwise";
    EXPECT_TRUE(service.loadRequests().empty()) << "nothing loads before initialisation completes";

    frame(); // initialisation completes: every unit is asked for
    std::vector<std::string> expectedUnits;
    // Banners are requested through a separate call and listed in bannerRequests. The others are
    // expected in definition order, since the vectors are compared element by element.
    for (const auto& ad : AdDefinitions::all())
        if (!dynamic_cast<BannerAds*>(ad.get())) expectedUnits.push_back(ad->AdId());
    EXPECT_EQ(service.loadRequests(), expectedUnits);
    EXPECT_EQ(service.bannerRequests(), std::vector<std::string>{definition("Banner")->AdId()});
    EXPECT_EQ(service.bannerPosition(), eng::BannerPosition::BottomCenter);

    frame(); // the load results
    for (const auto& ad : AdDefinitions::all()) {
        // A banner ends with both flags false: its answer sets neither, although its request
        // succeeds.
        bool failed = ad == definition("RewardedGas");
        bool banner = dynamic_cast<BannerAds*>(ad.get()) != nullptr;
        EXPECT_EQ(ad->IsLoaded(), !failed && !banner) << ad->AdId();
        EXPECT_EQ(ad->IsFailedLoaded(), failed) << ad->AdId();
    }
}

// The service outlives the scene, so a second manager finds it initialised and has no completion
// to wait for.
TEST_F(Ads, ALaterSceneLoadFindsTheServiceInitializedAndLoadsAtOnce) {
    makeManager(false);
    frame();
    frame();
    // Five with the shipped set, one interstitial and four rewarded units, so the total must be
    // ten after the reload.
    size_t loadsBefore = service.loadRequests().size();

    // The builder stands in for a scene file: requestLoad only queues the load, and the following
    // frame calls this to fill the new scene.
    scene.setSceneBuilder([this](eng::Scene&, int) {
        makeManager(false);
        return true;
    });
    scene.requestLoad(0);
    frame(); // the old manager goes with its scene; the new one is created
    EXPECT_EQ(service.initializeCalls().size(), 1u);
    EXPECT_EQ(service.loadRequests().size(), 2 * loadsBefore) << "every unit asked for again, during creation";
}

TEST_F(Ads, AFailedInitializationLoadsNothingAndTheNextSceneLoadTriesAgain) {
    service.failInitialization(eng::AdsInitializationError::InternalError, "offline");
    makeManager(false);
    // Several frames, to show that a failed initialisation isn't retried by the same manager and
    // that no load slips through later.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(service.loadRequests().empty());
    EXPECT_TRUE(service.bannerRequests().empty());

    service.succeedInitialization();
    scene.setSceneBuilder([this](eng::Scene&, int) {
        makeManager(false);
        return true;
    });
    scene.requestLoad(0);
    // The first frame builds the new scene, whose manager asks for initialisation again; the
    // second completes it, and the loads go out.
    frame();
    frame();
    EXPECT_EQ(service.initializeCalls().size(), 2u);
    EXPECT_FALSE(service.loadRequests().empty());
}

// Results are matched by id, not by object, so both twins must change together while the
// definition with another id keeps its own result.
TEST_F(Ads, EachResultOverwritesBothFlagsOfEveryDefinitionWithThatId) {
    AdsManager* manager = makeManager(false);
    frame();
    frame();
    auto twinA = rewarded("twin");
    auto twinB = rewarded("twin");
    auto other = rewarded("other");
    // Replaces the shipped definitions in this manager only, so the LoadAds calls below ask for
    // these three alone.
    manager->_ads = {twinA, twinB, other};

    struct Step {
        UnitAnswer answer;
        bool loaded, failed;
    };
    // The flags carry over from one step to the next, so the order matters: failed, loaded, failed
    // makes every answer clear the flag left by the one before. An unknown unit counts as a
    // failure.
    const Step steps[] = {
        {UnitAnswer::fails(AdsLoadError::Timeout, "slow"), false, true},
        {UnitAnswer::loads(), true, false},
        {UnitAnswer::unknown(), false, true},
    };
    for (const Step& step : steps) {
        service.setUnitAnswer("twin", step.answer);
        service.setUnitAnswer("other", UnitAnswer::fails(AdsLoadError::NoFill, ""));
        manager->LoadAds();
        // Checked between request and answer: whatever the previous step left, the two flags are
        // never both set.
        EXPECT_FALSE(twinA->IsLoaded() && twinA->IsFailedLoaded());
        frame();
        for (const auto& twin : {twinA, twinB}) {
            EXPECT_EQ(twin->IsLoaded(), step.loaded);
            EXPECT_EQ(twin->IsFailedLoaded(), step.failed);
        }
        EXPECT_FALSE(other->IsLoaded());
        EXPECT_TRUE(other->IsFailedLoaded());
    }
}

// Despite its name, OnLoadedAd fires when the load is requested. The callback runs inside LoadAds,
// with no frame in between, so it sees the request already recorded and IsLoaded still false.
TEST_F(Ads, SubscribersHearRightAfterTheLoadWasAskedForBeforeAnyResult) {
    AdsManager* manager = makeManager(false);
    frame();
    frame();
    auto ad = rewarded("gift");
    std::vector<std::string> heard;
    // std::to_string turns a bool into "1" or "0", which gives the text "asked 1 loaded 0".
    ad->OnLoadedAd.push_back([&] {
        heard.push_back("asked " + std::to_string(service.loadRequests().back() == "gift") + " loaded " +
                        std::to_string(ad->IsLoaded()));
    });
    manager->_ads = {ad};
    manager->LoadAds();
    EXPECT_EQ(heard, std::vector<std::string>{"asked 1 loaded 0"});
}

// The test holds its own pointer to the ad, so the definition outlives the manager and its flags
// can still be inspected. The late answer must neither reach the destroyed manager nor alter the
// ad.
TEST_F(Ads, AnAnswerForAManagerThatHasGoneChangesNothing) {
    AdsManager* manager = makeManager(false);
    frame();
    auto ad = rewarded("late");
    manager->_ads = {ad};
    manager->LoadAds(); // answered next frame
    scene.destroy(&manager->object());
    // destroy() alone doesn't finish the job: the flush removes the object now, before the frame
    // that would deliver the answer.
    scene.flushDestroyed();
    EXPECT_FALSE(AdsManager::Instance);
    frame();
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(ad->IsFailedLoaded());
}

// The first manager stays the instance. The second never fills its list of ads and doesn't call
// the service, so a single initialisation is recorded.
TEST_F(Ads, ASecondManagerInTheSceneIsTheDuplicateAndAsksForNothing) {
    AdsManager* first = makeManager(false);
    AdsManager* second = makeManager(false);
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_TRUE(second->_ads.empty());
    EXPECT_EQ(service.initializeCalls().size(), 1u);
}

// Walks through a failed and then a successful initialisation, and through loaded and failed units
// and banners. The expected strings are the manager's exact wording, so a change to a message has
// to be made here too.
TEST_F(Ads, WithTheDebugFlagEveryOutcomeWritesItsLine) {
    eng::LogCapture log;
    service.failInitialization(eng::AdsInitializationError::InternalError, "offline");
    makeManager(true);
    frame();
    EXPECT_TRUE(log.contains(LogLevel::Error, "LocalAds falhou na inicialização: INTERNAL_ERROR - offline"));
    // The failed manager must be gone first; otherwise the next one would count as the duplicate
    // and ask for nothing.
    scene.destroy(&AdsManager::Instance->object());
    scene.flushDestroyed();

    service.succeedInitialization();
    const std::string gem = definition("RewardedDiamond")->AdId();
    const std::string gift = definition("RewardedMoney")->AdId();
    service.setUnitAnswer(gem, UnitAnswer::fails(AdsLoadError::NoFill, "no ad"));
    service.setUnitAnswer(definition("Banner")->AdId(), UnitAnswer::fails(AdsLoadError::NoFill, "no banner"));
    makeManager(true);
    frame();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "LocalAds completou a inicialização"));
    // Initialisation was reported in the previous frame; the units' and the banner's results need
    // this one.
    frame();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "O Ad " + gift + " foi carregado"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Erro ao carregar: " + gem + " - NO_FILL - no ad"));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "Banner erro: no banner"));

    // The banner failed above. With its answer changed, a further LoadAds on the same manager
    // requests it again, and the success line follows a frame later.
    service.setUnitAnswer(definition("Banner")->AdId(), UnitAnswer::loads());
    AdsManager::Instance->LoadAds();
    frame();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "Banner carregado"));
}

TEST_F(Ads, ShowWritesItsLineUnlessTheUnitFailedToLoad) {
    eng::LogCapture log;
    const std::string gem = definition("RewardedDiamond")->AdId();
    service.setUnitAnswer(gem, UnitAnswer::fails(AdsLoadError::NoFill, "no ad"));
    makeManager(true);
    auto gift = definition("RewardedMoney");
    // True only if the call wrote exactly one line and it is the expected one. Clearing first
    // keeps lines from loading, or from an earlier call, out of the count.
    auto show = [&](const std::shared_ptr<BaseAds>& ad) {
        log.clear();
        ad->Show();
        return log.lines().size() == 1 &&
            log.contains(LogLevel::Debug, "Chamou o Ad " + ad->AdId() + " para ser exibido");
    };
    // No frame has run since the manager was created, so the ad has neither flag set. Only a
    // recorded failure holds Show back; not being loaded yet doesn't.
    EXPECT_TRUE(show(gift)) << "still loading: the flags are not consulted beyond a failure";
    frame();
    frame();
    EXPECT_TRUE(gift->IsLoaded());
    EXPECT_TRUE(show(gift)) << "loaded";
    EXPECT_FALSE(show(definition("RewardedDiamond"))) << "failed";
    EXPECT_TRUE(log.lines().empty());
    definition("Banner")->Show();
    EXPECT_TRUE(log.lines().empty()) << "a banner never asks";

    // A button that asks for one unit.
    auto* button = scene.createObject("Gift Button")->addComponent<CallAd>();
    // Scene loading would fill in both the name and the pointer; a button made in code needs them
    // set by hand.
    button->Ad.name = "RewardedMoney";
    button->Ad.ptr = gift;
    log.clear();
    button->ShowAd();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "Chamou o Ad " + gift->AdId() + " para ser exibido"));
}

// The fixture creates no manager by itself, so Instance is empty here and Show has to cope with
// that.
TEST_F(Ads, AShowRequestWithNoManagerDoesNothing) {
    eng::LogCapture log;
    ASSERT_FALSE(AdsManager::Instance);
    definition("RewardedMoney")->Show();
    EXPECT_TRUE(log.lines().empty());
}

// Repeats the outcomes of the debug test with the flag off and adds an unknown unit and the show
// calls, so that a message written without consulting the flag would be caught.
TEST_F(Ads, WithoutTheDebugFlagTheManagerWritesNothingWhateverHappens) {
    eng::LogCapture log;
    service.failInitialization(eng::AdsInitializationError::InternalError, "offline");
    makeManager(false);
    frame();
    scene.destroy(&AdsManager::Instance->object());
    scene.flushDestroyed();

    service.succeedInitialization();
    service.setUnitAnswer(definition("RewardedDiamond")->AdId(), UnitAnswer::fails(AdsLoadError::NoFill, "no ad"));
    service.setUnitAnswer(definition("Banner")->AdId(), UnitAnswer::fails(AdsLoadError::NoFill, "no banner"));
    service.setUnitAnswer(definition("RewardedGas")->AdId(), UnitAnswer::unknown());
    makeManager(false);
    frame();
    frame();
    // Covers loaded, failed and banner definitions in one pass. The two direct calls after it use
    // an id that belongs to no definition.
    for (const auto& ad : AdDefinitions::all()) ad->Show();
    AdsManager::Instance->ShowAds("anything");
    AdsManager::Instance->ShowBannerAd("anything");
    // Guards against an empty success: the log would also be silent if nothing had been loaded at
    // all.
    EXPECT_TRUE(definition("RewardedMoney")->IsLoaded()) << "the scenario ran";
    // The streamed front() is evaluated only when the check fails, that is, when there is at least
    // one line.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

} // namespace

namespace {

// Uses no ads service or manager: only the step from a name in scene data to a definition is
// tested. The component type and the asset kind must both be registered before the load.
TEST(AdDefinitionData, SceneDataNamesADefinitionByItsFileAndAnUnknownNameIsALoadError) {
    eng::Resources::setRoot(std::string(DRILL_DATA_DIR) + "/resources");
    eng::ComponentRegistry::instance().add<CallAd>("CallAd");
    AdDefinitions::registerAssetKind();
    // In nlohmann::json, a brace list made up of pairs that start with a string becomes an object,
    // and one more pair of braces around it makes a one-element array. Removing a level of braces
    // changes the document's shape.
    auto sceneWith = [](const char* adName) {
        return nlohmann::json{
            {"objects", {{{"name", "Gift Button"}, {"components", {{{"type", "CallAd"}, {"Ad", adName}}}}}}}};
    };
    eng::Scene scene;
    std::vector<eng::LoadError> errors;
    ASSERT_TRUE(eng::SceneLoader::loadSceneData(scene, sceneWith("RewardedMoney"), "ads.json", errors));
    auto* button = scene.findByPath("/Gift Button")->getComponent<CallAd>();
    EXPECT_EQ(button->Ad.get(), AdDefinitions::find("RewardedMoney").get()) << "the shared definition itself";

    eng::Scene other;
    EXPECT_FALSE(eng::SceneLoader::loadSceneData(other, sceneWith("RewardedNothing"), "ads.json", errors));
    // The list is shared by both loads, so a size of one also shows that the first load reported
    // nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text().find("Data/Ads/RewardedNothing.json"), std::string::npos) << errors[0].text();
}

TEST(AdDefinitionData, AFileThatIsNoDefinitionIsReportedWithItsPathAndLeftOut) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("ad-definitions-" + std::to_string(::getpid()));
    fs::create_directories(root / "Data/Ads");
    // The stream is a temporary, closed at the end of the statement, so each file is complete
    // before the definitions are read.
    auto write = [&](const char* name, const char* text) { std::ofstream(root / "Data/Ads" / name) << text; };
    // One good file and three that fail in different ways: a kind that doesn't exist, an id that
    // is a number instead of a string, and a field the record doesn't know. The last shows that an
    // extra key is enough to reject an otherwise valid file.
    write("A.json", R"({"kind": "rewarded", "_adId": "good"})");
    write("B.json", R"({"kind": "popup", "_adId": "odd"})");
    write("C.json", R"({"kind": "banner", "_adId": 7})");
    write("D.json", R"({"kind": "interstitial", "_adId": "also good", "extra": true})");

    eng::LogCapture log;
    // Changing the root is enough to make all() read the new folder, without a call to resetAll.
    // The log capture is already in place, because the errors are written during that read.
    eng::Resources::setRoot(root.string());
    const auto& all = AdDefinitions::all();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->AdId(), "good");
    int reported = 0;
    // rfind with position 0 can match only at the start of the line, so this counts error lines
    // that begin with the file's path.
    for (const char* file : {"Data/Ads/B.json", "Data/Ads/C.json", "Data/Ads/D.json"})
        for (const eng::LogLine& line : log.lines())
            if (line.level == LogLevel::Error && line.text.rfind(file, 0) == 0) ++reported;
    EXPECT_EQ(reported, 3);

    // Keeps the old definition alive after the root changes. Were it freed, a new definition could
    // be given the same address, and the comparison below would prove nothing.
    std::shared_ptr<BaseAds> other = AdDefinitions::all()[0];
    eng::Resources::setRoot(std::string(DRILL_DATA_DIR) + "/resources");
    EXPECT_EQ(AdDefinitions::all().size(), 6u) << "the game's own folder again";
    for (const auto& ad : AdDefinitions::all()) EXPECT_NE(ad, other);
    fs::remove_all(root);
}

} // namespace
