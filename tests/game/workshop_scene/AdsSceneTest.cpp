// The ads manager in the real scene: one per load, every definition loaded a few
// frames after the scene starts, and silent, since the scene leaves its debug
// flag off.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ads/AdDefinitions.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAds.h"
#include "tests/support/scene_driver.h"

namespace {

TEST(AdsInTheScene, EachLoadHasOneManagerThatLoadsEveryUnitWithoutALogLine) {
    eng::LogCapture log;
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(game::AdsManager::Instance);
        EXPECT_EQ(game.scene().findComponents<game::AdsManager>().size(), 1u);
        EXPECT_FALSE(game::AdsManager::Instance->_gameId.empty()) << "the game id is scene data";
        EXPECT_EQ(game::AdsManager::Instance->_ads.size(), game::AdDefinitions::all().size());
        for (const auto& ad : game::AdDefinitions::all()) {
            if (dynamic_cast<game::BannerAds*>(ad.get())) continue;
            EXPECT_TRUE(ad->IsLoaded()) << ad->AdId();
            EXPECT_FALSE(ad->IsFailedLoaded()) << ad->AdId();
        }
        game.scene().requestLoad(0);
        ASSERT_TRUE(game.waitForReload());
    }
    for (const eng::LogLine& line : log.lines()) {
        EXPECT_EQ(line.text.find("Ad "), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Banner"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("inicialização"), std::string::npos) << line.text;
    }
}

} // namespace
