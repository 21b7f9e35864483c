#pragma once
// One shop card: sells parts of one kind at a price that rises with every
// purchase, shows the stock (bought, not mounted) and sells the kind's upgrade
// levels 0..4. Everything that survives a restart lives in the preferences
// store under keys built from nameItem ("Drill", "Grinder", "Magnet", "Propeler").
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/render_scene/render_assets.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "game/audio/AudioManager.h"
#include "game/money/MoneyScript.h"
#include "game/util/ResetLevel.h"

namespace game {

class BuyItemScript : public eng::Component {
public:
    static constexpr int kMaxLevel = 4;
    static constexpr int kBoughtLimit = 18;
    static constexpr int kPropellerBoughtLimit = 6;

    std::int32_t itemPrice = 0;
    std::vector<std::int32_t> itemPrices;
    std::int32_t itemAmount = 0;
    std::vector<std::int32_t> pricesUpgrades;
    std::vector<eng::AssetRef<eng::Sprite>> spritesUpgrades;
    std::vector<eng::AssetRef<eng::Sprite>> spritesUpgrades2;
    std::string nameItem;
    eng::Ref<eng::Label> itemBuyText;
    eng::Ref<eng::Label> upgradeText;
    eng::Ref<eng::Label> upgradePriceText;
    eng::Ref<eng::Label> upText;
    eng::Ref<eng::Button> upgradeBtn;
    eng::Ref<eng::Label> itemAmountText;
    eng::Ref<AudioManager> audioMan;
    eng::Ref<ResetLevel> resetLevel;
    eng::Ref<eng::ImageView> imageIcon;
    eng::AssetRef<eng::Sprite> imageIcon2;
    eng::Ref<eng::ImageView> imageIcon1Upgrade;
    eng::Ref<eng::ImageView> imageIcon2Upgrade;
    eng::Ref<eng::Label> text1Upgrade;
    eng::Ref<eng::Label> text2Upgrade;
    eng::Ref<eng::Animator> iconAnimator;
    eng::Ref<eng::ImageView> sliderImage;
    eng::Ref<MoneyScript> money;
    // The coins beside the two prices (optional): hidden when the price gives
    // way to the sold-out or max-level text.
    eng::Ref<eng::SceneObject> buyCoin;
    eng::Ref<eng::SceneObject> upgradeCoin;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    void clickToBuy();
    void clickToBuyUpgrade();
    // Takes one part out of the shown stock for a drop onto the machine; the
    // slot lowers the stored stock right after a true answer.
    bool lessOneAmount();
    // Shows the stored stock again (after parts went back or moved).
    void changeAmount();
    // At least one part of this kind is mounted.
    bool testIfPutItems();
    // The player is short of the price by at most 100.
    bool testCanBuyless100();

    // "9999", "10K", "12K": prices of 10000 or more in whole thousands.
    static std::string FormatPrice(std::int32_t price);

    // The card sells no more parts: the bought total reached its limit, or the
    // price list has no entry for the next step.
    bool soldOut() const;

private:
    int boughtLimit() const;
    std::int32_t boughtTotal() const;
    std::int32_t storedStock() const;
    // The level key, held to 0..4.
    int level() const;
    std::string owner() const;
    // itemPrice from the list at that price step; false when the list has no such entry.
    bool takePriceAt(int step);
    // The same for a stored step, reporting a step that cannot be used.
    void takeStoredPrice(int step);
    void showPrice();
    void showStock(std::int32_t count);
    void setMoving(bool moving);

    bool priceListEnded_ = false;
};

} // namespace game
