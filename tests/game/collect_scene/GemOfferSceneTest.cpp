// Big gems in a real run: the machine's own collector takes them, every second
// one opens the doubling offer, which pauses the run until the player answers.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_template.h"
#include "game/money/MoneyScript.h"
#include "game/run/MachineMovement.h"
#include "tests/support/scene_driver.h"

namespace {

const std::string kOffer = "/HUD/Gem Offer";
constexpr int kGemValue = 150; // the shipped gem pickup; the machine's collector multiplies by 1
std::string slot(int n) { return "/Machine/Tool Slots/Slot " + std::to_string(n); }

TEST(GemOffer, EverySecondGemWaitsForTheChoiceAndOnlyTheDoublingPaysTwice) {
    drive::SceneDriver game;
    ASSERT_TRUE(game.loaded());
    game.drag("/HUD/Shop/Drill Card/Icon", slot(0));
    game.drag("/HUD/Shop/Propeler Card/Icon", slot(4));
    game.tap("/HUD/Play Button");
    game.seconds(1.5f);
    game.holdStick({0.0f, -1.0f}); // pickups are met on the move
    const eng::Template* gem = eng::TemplateLibrary::instance().find("PickupGem");
    ASSERT_NE(gem, nullptr);
    auto dropGem = [&] {
        eng::Ref<eng::SceneObject> o(game.scene().spawn(*gem, nullptr, game.find("/Machine")->position()));
        game.frames(3);
        return o;
    };

    struct Case {
        const char* control; // nullptr: the gem pays at once
        int paid;
    };
    const Case cases[] = {
        {nullptr, kGemValue}, {"Accept", 2 * kGemValue}, {nullptr, kGemValue}, {"Decline", kGemValue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control ? c.control : "at once");
        const int before = game::MoneyScript::Balance();
        eng::Ref<eng::SceneObject> taken = dropGem();
        if (!c.control) {
            EXPECT_FALSE(taken);
            EXPECT_FALSE(game.shown(kOffer));
            EXPECT_EQ(game::MoneyScript::Balance() - before, c.paid);
            continue;
        }
        ASSERT_TRUE(game.shown(kOffer));
        EXPECT_EQ(game.scene().time().scale, 0.0f);
        EXPECT_TRUE(taken) << "the gem waits for the choice";
        game.seconds(1.0f);
        EXPECT_EQ(game::MoneyScript::Balance(), before);
        game.tap(kOffer + "/Panel/" + c.control);
        EXPECT_FALSE(game.shown(kOffer));
        EXPECT_EQ(game.scene().time().scale, 1.0f);
        EXPECT_FALSE(taken);
        EXPECT_EQ(game::MoneyScript::Balance() - before, c.paid);
    }
}

} // namespace
