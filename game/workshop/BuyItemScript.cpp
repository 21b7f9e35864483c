/*
 * Runs one shop card: it sells pieces of a part and upgrades of its level. The preferences store
 * holds the stock, the total bought, the price step and the level, while itemAmount is a working
 * copy of the stock. onStart fills in missing keys and draws the card from the store; clickToBuy
 * charges first, then advances the stored numbers and the card together. lessOneAmount lowers only
 * the working copy, and changeAmount reloads it from the store.
 */
#include "game/workshop/BuyItemScript.h"

#include <limits>

#include "engine/core/scene.h"
#include "game/lang/GameMultiLang.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/workshop/StoredNumbers.h"

namespace game {

namespace {
eng::PreferencesStore& prefs() { return Stores::preferences(); }
// The drill and the propeller come with one part each.
bool startsWithOnePart(const std::string& name) { return name == kPartDrill || name == kPartPropeller; }
// "X3", "LVL.2": built by appending, which keeps GCC's overlap check quiet in optimised builds.
std::string numbered(std::string_view prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}
} // namespace

void BuyItemScript::describe(eng::FieldVisitor& v) {
    v("itemPrice", itemPrice);
    v("itemPrices", itemPrices);
    v("itemAmount", itemAmount);
    v("pricesUpgrades", pricesUpgrades);
    v("spritesUpgrades", spritesUpgrades);
    v("spritesUpgrades2", spritesUpgrades2);
    v("nameItem", nameItem);
    v("itemBuyText", itemBuyText);
    v("upgradeText", upgradeText);
    v("upgradePriceText", upgradePriceText);
    v("upText", upText);
    v("upgradeBtn", upgradeBtn);
    v("itemAmountText", itemAmountText);
    v("audioMan", audioMan);
    v("resetLevel", resetLevel);
    v("imageIcon", imageIcon);
    v("imageIcon2", imageIcon2);
    v("imageIcon1Upgrade", imageIcon1Upgrade);
    v("imageIcon2Upgrade", imageIcon2Upgrade);
    v("text1Upgrade", text1Upgrade);
    v("text2Upgrade", text2Upgrade);
    v("iconAnimator", iconAnimator);
    v("sliderImage", sliderImage);
    v("money", money);
    v("buyCoin", buyCoin);
    v("upgradeCoin", upgradeCoin);
    v.handler("clickToBuy", this, &BuyItemScript::clickToBuy);
    v.handler("clickToBuyUpgrade", this, &BuyItemScript::clickToBuyUpgrade);
    v.handler("changeAmount", this, &BuyItemScript::changeAmount);
}

std::string BuyItemScript::FormatPrice(std::int32_t price) { return MoneyScript::FormatBalance(price); }

std::string BuyItemScript::owner() const { return "BuyItemScript " + nameItem + " (" + object().path() + ")"; }

int BuyItemScript::boughtLimit() const { return nameItem == kPartPropeller ? kPropellerBoughtLimit : kBoughtLimit; }

std::int32_t BuyItemScript::boughtTotal() const { return prefs().getInt(itemAmountTotalKey(nameItem)); }

std::int32_t BuyItemScript::storedStock() const { return prefs().getInt(itemAmountKey(nameItem)); }

// Levels are stored from 0 and shown from 1, so the labels in onStart add one.
int BuyItemScript::level() const { return storedNumberInRange(partLevelKey(nameItem), 0, kMaxLevel); }

// A card is sold out when its limit is reached or when the price list has no entry for the current
// step. The second case depends on the last call of takePriceAt.
bool BuyItemScript::soldOut() const { return priceListEnded_ || boughtTotal() >= boughtLimit(); }

// On failure itemPrice keeps its previous value, so code that uses the price must check soldOut
// first.
bool BuyItemScript::takePriceAt(int step) {
    if (step < 0 || static_cast<size_t>(step) >= itemPrices.size()) {
        // A step past the list (a short list or an edited store) sells nothing more.
        priceListEnded_ = true;
        return false;
    }
    priceListEnded_ = false;
    itemPrice = itemPrices[static_cast<size_t>(step)];
    return true;
}

void BuyItemScript::takeStoredPrice(int step) {
    const std::string priceKey = partPriceKey(nameItem);
    // A negative step is put back to 0 and also written to the store, so the next start reads a
    // valid step.
    if (step < 0) {
        logStoredValueOutOfRange(priceKey, step, "0");
        step = 0;
        prefs().setInt(priceKey, step);
    }
    if (takePriceAt(step)) return;
    // No card sells past its limit, so a larger step was edited into the store;
    // otherwise the scene's list is too short.
    if (step > boughtLimit())
        logStoredValueOutOfRange(priceKey, step, "sold out");
    else
        listEntry(itemPrices, step, owner(), "itemPrices");
}

void BuyItemScript::showPrice() {
    // The coin belongs to a price: a sold-out card shows the word alone.
    if (buyCoin) buyCoin->setShown(!soldOut());
    if (!itemBuyText) return;
    itemBuyText->text = soldOut() ? GameMultiLang::GetTraduction("esgotado") : FormatPrice(itemPrice);
}

void BuyItemScript::showStock(std::int32_t count) {
    if (itemAmountText) itemAmountText->text = numbered("X", count);
}

void BuyItemScript::setMoving(bool moving) {
    if (iconAnimator) iconAnimator->setBool("Moving", moving);
}

void BuyItemScript::onStart() {
    const int lvl = level();
    if (upgradeText) upgradeText->text = std::to_string(lvl + 1) + " / 5";
    // A missing entry gives a null pointer, and the picture then stays as the scene set it.
    const eng::AssetRef<eng::Sprite>* icon = listEntry(spritesUpgrades, lvl, owner(), "spritesUpgrades");
    if (imageIcon && icon) imageIcon->sprite = *icon;
    // Level 2 shows "3 / 5" and fills the bar to 0.6.
    if (sliderImage) sliderImage->setFillAmount(static_cast<float>(lvl + 1) * 0.2f);
    if (auto* sprite = listEntry(spritesUpgrades2, lvl, owner(), "spritesUpgrades2")) imageIcon2 = *sprite;

    // The preview shows the current level beside the next one, which exists only below the
    // maximum. At level 0 it reads "LVL.1" and "LVL.2" with pricesUpgrades[0], so each price
    // belongs to the level being left.
    if (lvl < kMaxLevel) {
        if (imageIcon1Upgrade && icon) imageIcon1Upgrade->sprite = *icon;
        if (imageIcon2Upgrade)
            if (auto* next = listEntry(spritesUpgrades, lvl + 1, owner(), "spritesUpgrades"))
                imageIcon2Upgrade->sprite = *next;
        if (text1Upgrade) text1Upgrade->text = numbered("LVL.", lvl + 1);
        if (text2Upgrade) text2Upgrade->text = numbered("LVL.", lvl + 2);
        if (upgradePriceText)
            if (auto* price = listEntry(pricesUpgrades, lvl, owner(), "pricesUpgrades"))
                upgradePriceText->text = FormatPrice(*price);
    } else {
        if (upText) upText->text = GameMultiLang::GetTraduction("levelmax");
        if (upgradeCoin) upgradeCoin->setShown(false);
        if (upgradeBtn) upgradeBtn->setInteractable(false);
    }

    // Without a tagged controller the reference from the scene stays. If no money object is found,
    // both purchase handlers return before storing anything.
    if (eng::SceneObject* controller = scene().findWithTag("GameController"))
        money = controller->getComponent<MoneyScript>();

    if (!prefs().hasKey(itemAmountKey(nameItem))) {
        if (startsWithOnePart(nameItem)) {
            prefs().setInt(itemAmountKey(nameItem), 1);
            prefs().setInt(itemAmountTotalKey(nameItem), 1);
        } else {
            // The stock key is left absent here, so this branch runs on each start until something
            // writes it; a purchase raises the total and the stock together.
            prefs().setInt(itemAmountTotalKey(nameItem), 0);
        }
    }

    itemAmount = storedStock();
    showStock(itemAmount);
    if (itemAmount > 0) setMoving(true);

    const std::string priceKey = partPriceKey(nameItem);
    // The piece a part comes with counts as bought, so its first sale is priced by itemPrices[1]
    // and the step keeps pace with the total.
    if (!prefs().hasKey(priceKey)) prefs().setInt(priceKey, startsWithOnePart(nameItem) ? 1 : 0);
    // The price must be taken before showPrice, because this call also decides whether the list
    // has ended.
    takeStoredPrice(prefs().getInt(priceKey));
    showPrice();
}

void BuyItemScript::clickToBuy() {
    if (soldOut()) return;
    // Spending comes last among the checks because it takes the money; when it fails, the stored
    // numbers and the card stay unchanged.
    if (!money || !money->spendMoney(itemPrice)) return;

    const std::string priceKey = partPriceKey(nameItem);
    // The step moves on before the card is redrawn, so showPrice displays the cost of the next
    // piece. Going from step 2 to 3 with only three prices marks the card as sold out.
    takeStoredPrice(addToStoredNumber(priceKey, 1));
    addToStoredNumber(itemAmountTotalKey(nameItem), 1);
    addToStoredNumber(itemAmountKey(nameItem), 1);

    // The working copy is raised by one rather than read from the store, which would bring back
    // pieces lessOneAmount has already taken. The check prevents signed overflow.
    if (itemAmount < std::numeric_limits<std::int32_t>::max()) itemAmount += 1;
    showStock(itemAmount);
    setMoving(true);
    if (audioMan) audioMan->Play("Buy");
    showPrice();
}

void BuyItemScript::clickToBuyUpgrade() {
    const int lvl = level();
    if (lvl >= kMaxLevel) return;
    const std::int32_t* price = listEntry(pricesUpgrades, lvl, owner(), "pricesUpgrades");
    if (!price || !money || !money->spendMoney(*price)) return;
    // The level is stored before the reload starts, because the card is not redrawn here; onStart
    // reads the level from the store.
    prefs().setInt(partLevelKey(nameItem), lvl + 1);
    if (audioMan) audioMan->Play("Buy");
    if (resetLevel) resetLevel->resetarLevel();
}

// Returns true only if a piece was taken. The icon stops with the last piece, and a call on an
// empty stock just reports false.
bool BuyItemScript::lessOneAmount() {
    if (itemAmount > 0) {
        itemAmount -= 1;
        showStock(itemAmount);
        if (itemAmount == 0) setMoving(false);
        return true;
    }
    setMoving(false);
    return false;
}

// Drops the changes lessOneAmount made to the working copy since the last read.
void BuyItemScript::changeAmount() {
    const std::int32_t n = storedStock();
    showStock(n);
    itemAmount = n;
    setMoving(n != 0);
}

// True while some bought pieces are out of stock: a total of 5 with 3 stored gives true, 5 with 5
// false.
bool BuyItemScript::testIfPutItems() { return storedStock() < boughtTotal(); }

bool BuyItemScript::testCanBuyless100() {
    if (soldOut()) return false;
    // The wider type keeps balance + 100 from overflowing. For a price of 250, balances from 150
    // to 249 give true, while 149 and 250 give false.
    const std::int64_t balance = prefs().getInt(kMoneyAmountKey);
    return balance < itemPrice && balance + 100 >= itemPrice;
}

} // namespace game
