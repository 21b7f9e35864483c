// Shop cards: what they show on start, buying parts and upgrades, the limits,
// and what they make of an edited store or a short list in scene data.
#include <gtest/gtest.h>

#include "WorkshopTestScene.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/workshop/BuyItemScript.h"

using namespace workshop_test;
using game::BuyItemScript;

namespace {

// Cards and tests share this store, so a value written before start acts like one saved by an
// earlier session.
eng::PreferencesStore& prefs() { return game::Stores::preferences(); }

// An unset label gives a text of its own, so it cannot be mistaken for a label that is merely
// empty.
std::string text(const eng::Ref<eng::Label>& label) { return label ? label->text : "<no label>"; }

bool moving(BuyItemScript& card) { return card.iconAnimator->getBool("Moving"); }

// Gives null both for an unset image and for an image without a sprite, so a null result does not
// tell which it was.
const eng::Sprite* spriteOf(const eng::Ref<eng::ImageView>& image) { return image ? image->sprite.get() : nullptr; }

class Cards : public WorkshopTest {};

// The remainder is dropped, not rounded: 10999 shows as 10K, up to 999 less than the price
// charged. 9999 is the last price shown in full.
TEST(PriceFormat, TenThousandAndMoreShowInWholeThousands) {
    const std::pair<int, const char*> cases[] = {{0, "0"},       {999, "999"},   {1000, "1000"}, {9999, "9999"},
                                                 {10000, "10K"}, {10999, "10K"}, {12999, "12K"}};
    for (auto [price, shown] : cases) EXPECT_EQ(BuyItemScript::FormatPrice(price), shown) << price;
}

TEST_F(Cards, AFreshInstallGivesTheDrillAndThePropellerOnePartEachAndWritesTheStartKeys) {
    struct Case {
        int part;
        const char* amount;
        bool hasStockKey;
        // total counts the parts of a kind that were bought, and step is the index of the next
        // price. The part given on a fresh install counts in both, so the first drill a player
        // buys costs the price at step 1.
        int total, step, price;
        bool moving;
    };
    const Case cases[] = {
        {kDrill, "X1", true, 1, 1, priceAtStep(1), true},
        {kGrinder, "X0", false, 0, 0, priceAtStep(0), false},
        {kMagnet, "X0", false, 0, 0, priceAtStep(0), false},
        {kPropeller, "X1", true, 1, 1, priceAtStep(1), true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(kParts[c.part]);
        BuyItemScript& card = w->card(c.part);
        EXPECT_EQ(text(card.itemAmountText), c.amount);
        EXPECT_EQ(card.itemAmount, c.part == kDrill || c.part == kPropeller ? 1 : 0);
        // Asks for the key and not its value, because a missing stock key is how a card knows that
        // a kind was never bought, while a stored 0 means that the parts are used up.
        EXPECT_EQ(prefs().hasKey(game::itemAmountKey(kParts[c.part])), c.hasStockKey);
        EXPECT_EQ(boughtTotal(c.part), c.total);
        EXPECT_EQ(prefs().getInt(game::partPriceKey(kParts[c.part])), c.step);
        EXPECT_EQ(card.itemPrice, c.price);
        EXPECT_EQ(text(card.itemBuyText), std::to_string(c.price));
        EXPECT_EQ(moving(card), c.moving);
        // Levels are stored from 0 and shown from 1, so level 0 reads 1 / 5 and LVL.1 and fills 1
        // / 5 of the slider, which is 0.2.
        EXPECT_EQ(storedLevel(c.part), 0);
        EXPECT_EQ(text(card.upgradeText), "1 / 5");
        EXPECT_EQ(text(card.text1Upgrade), "LVL.1");
        EXPECT_EQ(text(card.text2Upgrade), "LVL.2");
        EXPECT_EQ(text(card.upgradePriceText), std::to_string(upgradePrice(0)));
        EXPECT_FLOAT_EQ(card.sliderImage->fillAmount, 0.2f);
        EXPECT_EQ(spriteOf(card.imageIcon), card.spritesUpgrades[0].get());
        EXPECT_EQ(spriteOf(card.imageIcon1Upgrade), card.spritesUpgrades[0].get());
        EXPECT_EQ(spriteOf(card.imageIcon2Upgrade), card.spritesUpgrades[1].get());
        // This icon follows the current level in the second sprite list; the icon of the next
        // level is imageIcon2Upgrade, checked above.
        EXPECT_EQ(card.imageIcon2.get(), card.spritesUpgrades2[0].get());
        EXPECT_TRUE(card.upgradeBtn->interactable());
        EXPECT_FALSE(card.testIfPutItems()) << "nothing is mounted on a fresh install";
    }
}

TEST_F(Cards, ASecondStartRewritesOnlyTheTotalOfAKindThatWasNeverBought) {
    start();
    prefs().setInt(game::itemAmountTotalKey("Grinder"), 5); // no stock key: never bought
    prefs().setInt(game::itemAmountTotalKey("Drill"), 7);
    // The grinder has no stock key, so the new start sets its total back from 5 to 0. The drill
    // got its key in the first start, so its 7 stays and it is not given a second free part.
    w->reload();
    EXPECT_EQ(boughtTotal(kGrinder), 0);
    EXPECT_EQ(boughtTotal(kDrill), 7);
    EXPECT_EQ(stock(kDrill), 1);
}

TEST_F(Cards, EachLevelShowsItsProgressIconsAndUpgradePrice) {
    struct Case {
        int level;
        const char* progress;
        float fill;
        const char* upgradePrice; // the label, thousands format
    };
    // upgradePrice(level) is 1000 x (level + 1): 1000, 2000, 3000, 4000.
    const Case cases[] = {
        {0, "1 / 5", 0.2f, "1000"}, {1, "2 / 5", 0.4f, "2000"}, {2, "3 / 5", 0.6f, "3000"}, {3, "4 / 5", 0.8f, "4000"}};
    // Level 4, the top, is left out because it has no next level, so the checks that look up level
    // + 1 would not hold for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The first row stores 0 because a start that finds no Drilllevel key writes all four
        // level keys and would replace any other value. The later starts find that key and keep
        // what is set here.
        prefs().setInt("Magnetlevel", c.level);
        start();
        BuyItemScript& card = w->card(kMagnet);
        EXPECT_EQ(text(card.upgradeText), c.progress);
        EXPECT_FLOAT_EQ(card.sliderImage->fillAmount, c.fill);
        EXPECT_EQ(text(card.upgradePriceText), c.upgradePrice);
        EXPECT_EQ(text(card.text1Upgrade), "LVL." + std::to_string(c.level + 1));
        EXPECT_EQ(text(card.text2Upgrade), "LVL." + std::to_string(c.level + 2));
        EXPECT_EQ(spriteOf(card.imageIcon), card.spritesUpgrades[c.level].get());
        EXPECT_EQ(spriteOf(card.imageIcon2Upgrade), card.spritesUpgrades[c.level + 1].get());
        EXPECT_EQ(card.imageIcon2.get(), card.spritesUpgrades2[c.level].get());
        EXPECT_TRUE(card.upgradeBtn->interactable());
    }
}

TEST_F(Cards, BuyingTakesThePriceAndRaisesStepTotalAndStock) {
    start();
    w->setMoney(1000);
    // Stops what is already playing, so that a Buy sound found below can only come from the click.
    w->stopSounds();
    BuyItemScript& grinder = w->card(kGrinder);
    // The click charges the price at the current step and then raises the step: the grinder costs
    // step 0, and its label goes on to show step 1.
    grinder.clickToBuy();
    EXPECT_EQ(w->money(), 1000 - priceAtStep(0)) << "the first grinder costs the price at step 0";
    EXPECT_EQ(prefs().getInt("Grinderprice"), 1);
    EXPECT_EQ(boughtTotal(kGrinder), 1);
    EXPECT_EQ(stock(kGrinder), 1);
    EXPECT_EQ(grinder.itemAmount, 1);
    EXPECT_EQ(text(grinder.itemAmountText), "X1");
    EXPECT_EQ(text(grinder.itemBuyText), std::to_string(priceAtStep(1)));
    EXPECT_TRUE(moving(grinder));
    EXPECT_TRUE(w->playing("Buy"));

    BuyItemScript& drill = w->card(kDrill);
    const int before = w->money();
    drill.clickToBuy();
    EXPECT_EQ(before - w->money(), priceAtStep(1)) << "the first drill bought costs the price at step 1";
    EXPECT_EQ(text(drill.itemAmountText), "X2");
}

TEST_F(Cards, ABalanceBelowThePriceBuysNothingAndPlaysNoSound) {
    start();
    BuyItemScript& magnet = w->card(kMagnet);
    w->setMoney(priceAtStep(0) - 1);
    w->stopSounds();
    magnet.clickToBuy();
    EXPECT_EQ(w->money(), priceAtStep(0) - 1);
    EXPECT_EQ(boughtTotal(kMagnet), 0);
    // The key must stay absent and not turn into 0, since a stock key would make the next start
    // take the magnet for a kind that was bought before.
    EXPECT_FALSE(prefs().hasKey(game::itemAmountKey("Magnet")));
    EXPECT_EQ(text(magnet.itemAmountText), "X0");
    EXPECT_FALSE(w->playing("Buy"));
}

TEST_F(Cards, TheLastPartOfAKindSellsAndThenTheCardIsSoldOut) {
    struct Case {
        int part;
        int limit;
    };
    for (Case c : {Case{kGrinder, 18}, Case{kPropeller, 6}}) {
        SCOPED_TRACE(kParts[c.part]);
        // One part below the limit with none in stock: the sale uses the price at step 17 for the
        // grinder or 5 for the propeller, and leaves a stock of 1.
        storeBought(c.part, c.limit - 1, 0);
        start();
        BuyItemScript& card = w->card(c.part);
        w->setMoney(100000);
        card.clickToBuy();
        EXPECT_EQ(w->money(), 100000 - priceAtStep(c.limit - 1));
        EXPECT_EQ(boughtTotal(c.part), c.limit);
        EXPECT_EQ(text(card.itemBuyText), "SOLD OUT");
        card.clickToBuy();
        EXPECT_EQ(w->money(), 100000 - priceAtStep(c.limit - 1)) << "a sold-out card spends nothing";
        EXPECT_EQ(boughtTotal(c.part), c.limit);
        EXPECT_EQ(stock(c.part), 1);

        // The new cards know nothing of the clicks above, so the text has to follow from what was
        // stored.
        w->reload();
        EXPECT_EQ(text(w->card(c.part).itemBuyText), "SOLD OUT") << "and says so on every start";
    }
}

TEST_F(Cards, ShortOfThePriceByAtMostAHundred) {
    start();
    BuyItemScript& grinder = w->card(kGrinder);
    const int price = grinder.itemPrice;
    // The answer is yes for a shortfall of 1 to 100, both ends included. At 101 short it is no,
    // and at the exact price it is no as well, because the part can simply be bought.
    const std::pair<int, bool> cases[] = {
        {price - 101, false}, {price - 100, true}, {price - 1, true}, {price, false}, {price + 50, false}};
    for (auto [balance, answer] : cases) {
        w->setMoney(balance);
        EXPECT_EQ(grinder.testCanBuyless100(), answer) << "balance " << balance << ", price " << price;
    }
}

TEST_F(Cards, ASoldOutCardIsNeverShortByAHundred) {
    storeBought(kDrill, 18, 3);
    storeBought(kPropeller, 6, 0);
    start();
    for (int part : {kDrill, kPropeller}) {
        BuyItemScript& card = w->card(part);
        EXPECT_EQ(text(card.itemBuyText), "SOLD OUT");
        // The last two balances lie inside the 1 to 100 shortfall and would get a yes from a card
        // that still sells; being sold out has to win over the balance.
        for (int balance : {0, card.itemPrice - 100, card.itemPrice - 1}) {
            w->setMoney(balance);
            EXPECT_FALSE(card.testCanBuyless100()) << kParts[part] << " " << balance;
        }
    }
}

TEST_F(Cards, TakingThePartForADropEmptiesTheShownStockButNotTheStore) {
    start();
    BuyItemScript& drill = w->card(kDrill);
    // Takes one from the card's own count and reports whether there was one to take. The second
    // call below finds 0, returns false and leaves the count at 0 instead of letting it reach -1.
    EXPECT_TRUE(drill.lessOneAmount());
    EXPECT_EQ(text(drill.itemAmountText), "X0");
    EXPECT_FALSE(moving(drill));
    EXPECT_EQ(stock(kDrill), 1) << "the slot lowers the stored stock";
    EXPECT_FALSE(drill.lessOneAmount());
    EXPECT_EQ(drill.itemAmount, 0);

    // The card shows 0 at this point, so the X3 below can only come from changeAmount reading the
    // store again.
    prefs().setInt(game::itemAmountKey("Drill"), 3);
    drill.changeAmount();
    EXPECT_EQ(text(drill.itemAmountText), "X3");
    EXPECT_EQ(drill.itemAmount, 3);
    EXPECT_TRUE(moving(drill));
}

TEST_F(Cards, AnUpgradeAtLevelThreeReachesTheTopAndTheReloadedCardSaysSo) {
    prefs().setInt("Drilllevel", 3);
    start();
    // That is 7999: the upgrade from level 3 costs 4000 and leaves 3999.
    w->setMoney(upgradePrice(3) + upgradePrice(3) - 1);
    w->stopSounds();
    w->card(kDrill).clickToBuyUpgrade();
    EXPECT_EQ(storedLevel(kDrill), 4);
    EXPECT_EQ(w->money(), upgradePrice(3) - 1);
    EXPECT_TRUE(w->playing("Buy"));
    w->card(kDrill).clickToBuyUpgrade();
    EXPECT_EQ(w->money(), upgradePrice(3) - 1) << "nothing above level 4, even before the reload";

    // Level and balance are stored by the click itself, but the reload waits for the fade, so the
    // count taken here is still the old one.
    const int loads = w->scene().loadCount();
    w->frames(1.0f); // the fade, then the reload
    ASSERT_EQ(w->scene().loadCount(), loads + 1);
    w->frame();
    // Looked up again because the earlier card went with the scene that was reloaded.
    BuyItemScript& card = w->card(kDrill);
    EXPECT_EQ(text(card.upgradeText), "5 / 5");
    EXPECT_FLOAT_EQ(card.sliderImage->fillAmount, 1.0f);
    EXPECT_EQ(text(card.upText), "MAX LEVEL");
    EXPECT_FALSE(card.upgradeBtn->interactable());
    EXPECT_EQ(card.imageIcon2.get(), card.spritesUpgrades2[4].get());
    EXPECT_EQ(text(card.text1Upgrade), "") << "the upgrade panel keeps what the scene gave it";
}

TEST_F(Cards, AnUpgradeTheBalanceDoesNotCoverChangesNothing) {
    start();
    w->setMoney(upgradePrice(0) - 1);
    w->stopSounds();
    const int loads = w->scene().loadCount();
    w->card(kGrinder).clickToBuyUpgrade();
    // A bought upgrade reloads the scene within this time, so an unchanged load count afterwards
    // shows that no reload was asked for.
    w->frames(1.0f);
    EXPECT_EQ(storedLevel(kGrinder), 0);
    EXPECT_EQ(w->money(), upgradePrice(0) - 1);
    EXPECT_FALSE(w->playing("Buy"));
    EXPECT_EQ(w->scene().loadCount(), loads);
}

// --- an edited store, and lists in scene data that are too short ---

TEST_F(Cards, AnEditedLevelIsReportedOnceAndHeldToZeroToFour) {
    struct Case {
        const char* key;
        int stored;
        int part;
        int used;
    };
    // Values are moved to the nearer end of 0 to 4: 7 and 99999 become 4, and -3 becomes 0.
    const Case cases[] = {
        {"Drilllevel", 7, kDrill, 4}, {"Grinderlevel", -3, kGrinder, 0}, {"Magnetlevel", 99999, kMagnet, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        prefs().setInt("Drilllevel", 0); // the start writes all four level keys when this one is missing
        prefs().setInt(c.key, c.stored);
        // Set up before start, because the report is made while the cards start.
        eng::LogCapture log;
        start();
        const std::string line = "Stored value out of range: " + std::string(c.key) + " = " + std::to_string(c.stored) +
            ", using " + std::to_string(c.used);
        EXPECT_TRUE(log.contains(eng::LogLevel::Error, line));
        // The level feeds several labels and icons, yet one bad value must give one report. Whole
        // lines are compared, so other messages do not count.
        int reports = 0;
        for (const eng::LogLine& l : log.lines()) reports += l.text == line ? 1 : 0;
        EXPECT_EQ(reports, 1);
        BuyItemScript& card = w->card(c.part);
        EXPECT_EQ(text(card.upgradeText), std::to_string(c.used + 1) + " / 5");
        EXPECT_EQ(card.imageIcon2.get(), card.spritesUpgrades2[c.used].get());
        EXPECT_EQ(storedLevel(c.part), c.used);
        EXPECT_EQ(card.upgradeBtn->interactable(), c.used < 4);
    }
}

TEST_F(Cards, AnEditedPriceStepPastTheListSellsNothingAndABelowZeroStepCountsAsTheFirst) {
    // The two ends are treated differently. A step past the list means sold out, because holding
    // it to the last entry would keep the card selling at the last price; a step below zero falls
    // back to the first price.
    prefs().setInt("Drillprice", 50);
    prefs().setInt("Grinderprice", -2);
    eng::LogCapture log;
    start();
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Stored value out of range: Drillprice = 50, using sold out"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Stored value out of range: Grinderprice = -2, using 0"));
    BuyItemScript& drill = w->card(kDrill);
    EXPECT_EQ(text(drill.itemBuyText), "SOLD OUT");
    w->setMoney(100000);
    drill.clickToBuy();
    EXPECT_EQ(w->money(), 100000);
    EXPECT_FALSE(drill.testCanBuyless100());

    BuyItemScript& grinder = w->card(kGrinder);
    EXPECT_EQ(grinder.itemPrice, priceAtStep(0));
    grinder.clickToBuy();
    EXPECT_EQ(w->money(), 100000 - priceAtStep(0));
    // The purchase counts on from the corrected step 0, so the store gets 1 and not -2 + 1 = -1.
    EXPECT_EQ(prefs().getInt("Grinderprice"), 1);
}

TEST_F(Cards, AnEditedHugeStockOrTotalNeverWraps) {
    prefs().setInt(game::itemAmountKey("Magnet"), 2147483647);
    prefs().setInt(game::itemAmountTotalKey("Magnet"), 3);
    prefs().setInt("Magnetprice", 3);
    start();
    w->setMoney(100000);
    // The stock already holds the largest 32-bit int, so adding the bought part would overflow; it
    // has to stay where it is. Total and step are both 3, so the card is not sold out and the
    // click reaches that addition.
    w->card(kMagnet).clickToBuy();
    EXPECT_EQ(stock(kMagnet), 2147483647);
    EXPECT_EQ(w->card(kMagnet).itemAmount, 2147483647);
}

TEST_F(Cards, APriceListTooShortForTheNextStepSellsNothingMore) {
    Options options;
    options.priceEntries = 3; // steps 0..2 only
    eng::LogCapture log;
    start(options);
    w->setMoney(100000);
    BuyItemScript& grinder = w->card(kGrinder);
    grinder.clickToBuy();
    grinder.clickToBuy();
    EXPECT_EQ(boughtTotal(kGrinder), 2);
    EXPECT_EQ(grinder.itemPrice, priceAtStep(2));
    // This sale still has a price, the one at step 2. It raises the step to 3, past the end of the
    // list, so the card reports the missing entry and sells out after 3 parts although the limit
    // for grinders is 18.
    grinder.clickToBuy();
    EXPECT_EQ(boughtTotal(kGrinder), 3);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error,
                             "BuyItemScript Grinder (/Canvas/CardGrinder): itemPrices has no entry "
                             "3 (it holds 3)"));
    EXPECT_EQ(text(grinder.itemBuyText), "SOLD OUT");
    const int balance = w->money();
    grinder.clickToBuy();
    EXPECT_EQ(w->money(), balance);
    EXPECT_EQ(boughtTotal(kGrinder), 3);
}

TEST_F(Cards, ShortSpriteAndUpgradePriceListsAreReportedAndLeftAlone) {
    Options options;
    options.spriteEntries = 2;
    options.upgradePriceEntries = 2;
    // With this key missing, the start would write all four level keys and the 2 stored below
    // would be lost.
    prefs().setInt("Drilllevel", 0);
    prefs().setInt("Propelerlevel", 2);
    eng::LogCapture log;
    start(options);
    BuyItemScript& card = w->card(kPropeller);
    EXPECT_EQ(text(card.upgradeText), "3 / 5");
    // Two entries cover levels 0 and 1, and the card is at level 2. The progress text needs no
    // list and still shows, while the icon and the price label stay as empty as the scene made
    // them.
    EXPECT_EQ(card.imageIcon2.get(), nullptr);
    EXPECT_EQ(text(card.upgradePriceText), "");
    EXPECT_TRUE(
        log.contains(eng::LogLevel::Error,
                     "BuyItemScript Propeler (/Canvas/CardPropeler): spritesUpgrades2 has no entry 2 (it holds 2)"));
    EXPECT_TRUE(
        log.contains(eng::LogLevel::Error,
                     "BuyItemScript Propeler (/Canvas/CardPropeler): pricesUpgrades has no entry 2 (it holds 2)"));
    w->setMoney(100000);
    // The balance is ample, so the missing price alone has to stop the upgrade.
    card.clickToBuyUpgrade();
    EXPECT_EQ(storedLevel(kPropeller), 2) << "no price, no upgrade";
    EXPECT_EQ(w->money(), 100000);
}

} // namespace
