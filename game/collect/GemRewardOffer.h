#pragma once
// Whatever shows the gem-doubling offer (the bonus offers on the game controller
// or one of its children). A collector hands over itself and then opens the
// offer; the offer's two choices come back to that collector's duplicateValue()
// or normalValue().
namespace game {

class AddMoneyMagnet;

class GemRewardOffer {
public:
    virtual ~GemRewardOffer() = default;
    // The collector whose gem waits for the player's choice.
    virtual void takeGemMagnet(AddMoneyMagnet& magnet) = 0;
    // Pauses the game and shows the offer.
    virtual void RewardDiamond() = 0;
};

} // namespace game
