// The +100 gift in the real workshop: its button comes up at scene start when a
// shop card's price is at most 100 above the balance, and pays 100 per press.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/storage/preferences_store.h"
#include "game/money/MoneyScript.h"
#include "game/workshop/BuyItemScript.h"
#include "tests/support/scene_driver.h"

namespace {

// Runs the real scene, reads the card prices from it, then stores chosen balances and relaunches
// to see whether the gift button appears. The balance has to be stored before the relaunch, since
// the button's state is decided at scene start. The last part taps the button and checks both the
// stored and the displayed money.
const std::string kGift = "/HUD/Shop/Gift Button";
const char* const kCards[] = {"Drill Card", "Grinder Card", "Magnet Card", "Propeler Card"};

std::vector<int> cardPrices(drive::SceneDriver& game) {
    std::vector<int> prices;
    for (const char* card : kCards) {
        auto* item = game.component<game::BuyItemScript>(std::string("/HUD/Shop/") + card);
        // Sold-out cards are left out, so their prices do not count towards the expected result.
        if (item && !item->soldOut()) prices.push_back(item->itemPrice);
    }
    return prices;
}

TEST(Gift, TheButtonComesUpOnlyWhenACardIsWithin100AndEachPressPays100) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    const std::vector<int> prices = cardPrices(game);
    ASSERT_FALSE(prices.empty());
    const int cheapest = *std::min_element(prices.begin(), prices.end());
    // Keeps the lowest balance tried, cheapest - 101, above zero.
    ASSERT_GT(cheapest, 101);
    auto within100 = [&](int balance) {
        // A price equal to the balance does not count, but one exactly 100 above does.
        return std::any_of(prices.begin(), prices.end(), [&](int p) { return balance < p && balance + 100 >= p; });
    };

    struct Case {
        int balance;
        bool shown;
    };
    // With prices 120 and 200, balances 70 and 20 show the button and 19 does not; 120 shows it
    // again because of the 200 card.
    for (Case c : {Case{cheapest - 50, true}, Case{cheapest - 100, true},
                   Case{cheapest - 101, within100(cheapest - 101)}, Case{cheapest, within100(cheapest)}}) {
        SCOPED_TRACE(c.balance);
        game.preferences().setInt("MoneyAmount", c.balance);
        game.relaunch();
        ASSERT_TRUE(game.loaded());
        EXPECT_EQ(game.shown(kGift), c.shown);
    }

    game.preferences().setInt("MoneyAmount", cheapest - 50);
    game.relaunch();
    ASSERT_TRUE(game.shown(kGift));
    game.tap(kGift);
    game.tap(kGift);
    // Two presses add 200 to cheapest - 50.
    EXPECT_EQ(game.storedInt("MoneyAmount"), cheapest + 150);
    EXPECT_EQ(game.text("/HUD/Top Bar/Money/Amount"), game::MoneyScript::FormatBalance(cheapest + 150));
}

} // namespace
