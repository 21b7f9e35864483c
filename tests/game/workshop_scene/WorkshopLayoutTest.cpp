// The workshop as it is drawn: at phone and desktop sizes nothing leaves the
// screen or covers something else, and the cards show their saved states in
// the player's language.
#include <gtest/gtest.h>

#include "engine/storage/preferences_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_event_system.h"
#include "game/save/Stores.h"
#include "tests/support/scene_driver.h"

namespace {

// Loads the workshop at several screen sizes and from prepared save data, then compares
// rectangles, press targets and texts with what a player should meet. The layout test runs once
// per size and works in screen pixels with y growing downwards. The card tests write preferences
// before the scene loads, because the cards show the state they find there. The part names here
// are spelled as in the scene's object paths.
const char* kParts[] = {"Drill", "Grinder", "Magnet", "Propeler"};

// Allows half a pixel for rounding: on a screen 540 wide a right edge at 540.4 is inside and one
// at 540.6 is not.
bool inside(const eng::ScreenRect& r, eng::Vec2 screen) {
    return r.min.x >= -0.5f && r.min.y >= -0.5f && r.max().x <= screen.x + 0.5f && r.max().y <= screen.y + 0.5f;
}
// The comparisons are strict, so shared edges do not count: spans 0 to 100 and 100 to 200 do not
// overlap.
bool overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// The parameter is the screen size in pixels, width first.
class WorkshopAtSize : public ::testing::TestWithParam<eng::Vec2> {};

TEST_P(WorkshopAtSize, EveryControlIsOnScreenWithoutOverlapAndTheMachineIsInTheOpen) {
    drive::DriverOptions options;
    options.screen = GetParam();
    drive::SceneDriver game(options);
    ASSERT_TRUE(game.loaded());
    // A missing path is reported as a failure but yields a default rectangle, so the remaining
    // controls are still checked in the same run.
    auto rectOf = [&](const std::string& path) {
        eng::SceneObject* o = game.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? eng::uiScreenRect(*o) : eng::ScreenRect{};
    };

    // Side by side, none may touch another.
    std::vector<std::string> apart = {"/HUD/Top Bar/Language Buttons", "/HUD/Top Bar/Money", "/HUD/Top Bar/Sound Switch",
                                      "/HUD/Play Button", "/HUD/Shop"};
    // Starting j after i compares each pair once, which makes ten pairs for the five controls.
    for (size_t i = 0; i < apart.size(); ++i) {
        EXPECT_TRUE(inside(rectOf(apart[i]), options.screen)) << apart[i];
        for (size_t j = i + 1; j < apart.size(); ++j)
            EXPECT_FALSE(overlap(rectOf(apart[i]), rectOf(apart[j]))) << apart[i] << " and " << apart[j];
    }
    for (size_t i = 0; i < 4; ++i) {
        std::string card = std::string("/HUD/Shop/") + kParts[i] + " Card";
        eng::ScreenRect r = rectOf(card);
        EXPECT_TRUE(inside(r, options.screen)) << card;
        // The controls must stay within the card's left, right and bottom edges; the top edge is
        // not compared.
        for (const char* part : {"/Icon", "/Buy Button", "/Upgrade Panel", "/Upgrade Button"}) {
            eng::ScreenRect inner = rectOf(card + part);
            EXPECT_GE(inner.min.x, r.min.x - 0.5f) << card << part;
            EXPECT_LE(inner.max().x, r.max().x + 0.5f) << card << part;
            EXPECT_LE(inner.max().y, r.max().y + 0.5f) << card << part;
        }
        if (i > 0) {
            std::string previous = std::string("/HUD/Shop/") + kParts[i - 1] + " Card";
            EXPECT_FALSE(overlap(rectOf(previous), r)) << previous << " and " << card;
        }
    }

    // The tutorial's hand presses on the card it asks for, wherever the shop sits.
    for (const char* gesture : {"Drill", "Propeller"}) {
        // The gesture and its card spell the part differently, so the card's name is picked by the
        // gesture's first letter.
        const std::string card = std::string("/HUD/Shop/") + (gesture[0] == 'D' ? "Drill" : "Propeler") + " Card/Icon";
        const eng::ScreenRect hand = rectOf(std::string("/HUD/Tutorial Hand/") + gesture + " Gesture/Press");
        const eng::ScreenRect icon = rectOf(card);
        // The finger touches at the middle of the hand's top edge, and min.y is the top. A hand
        // starting at x 100 and 80 wide points at x 140.
        const eng::Vec2 fingertip(hand.min.x + hand.size.x * 0.5f, hand.min.y);
        EXPECT_TRUE(fingertip.x > icon.min.x && fingertip.x < icon.max().x && fingertip.y > icon.min.y &&
                    fingertip.y < icon.max().y)
            << gesture << " hand at " << fingertip.x << "," << fingertip.y << " misses its card's icon";
    }

    // Every slot is pressable: on screen, under no UI, above the Play button.
    auto* ui = game.scene().system<eng::UiEventSystem>();
    // These two edges bound the open band in which the slots must lie.
    float playTop = rectOf("/HUD/Play Button").min.y;
    float barBottom = rectOf("/HUD/Top Bar/Money").max().y;
    for (int n = 0; n < 6; ++n) {
        std::string slot = "/Machine/Tool Slots/Slot " + std::to_string(n);
        eng::Vec2 p = game.screenPointOf(slot);
        EXPECT_FALSE(ui->isOverUi(game.scene(), p)) << slot;
        // Being clear of the UI is not enough: another world object could still lie in front, so
        // the press must hit this very slot.
        EXPECT_EQ(ui->pick(game.scene(), p), game.find(slot)) << slot << " is what a press there hits";
        EXPECT_GT(p.y, barBottom) << slot;
        EXPECT_LT(p.y, playTop) << slot;
        EXPECT_GT(p.x, 0.0f) << slot;
        EXPECT_LT(p.x, options.screen.x) << slot;
    }
}

// Covers tall and wide screens, because a layout that fits one shape can collide in the other.
INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, WorkshopAtSize,
                         ::testing::Values(eng::Vec2(540, 960), eng::Vec2(1280, 720), eng::Vec2(1080, 2400),
                                           eng::Vec2(768, 1024)),
                         [](const ::testing::TestParamInfo<eng::Vec2>& info) {
                             // Gives names such as 540x960. The casts drop the decimals, as
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                 std::to_string(static_cast<int>(info.param.y));
                         });

// Makes options that fill the preferences before the scene loads. The function is captured by
// value because it runs later, when this parameter no longer exists.
drive::DriverOptions startingFrom(std::function<void(eng::PreferencesStore&)> saved) {
    drive::DriverOptions options;
    options.beforeLoad = [saved] { saved(game::Stores::preferences()); };
    return options;
}

TEST(WorkshopCards, ASoldOutCardAndAMaxLevelCardSayIt) {
    drive::SceneDriver game(startingFrom([](eng::PreferencesStore& p) {
        // The total counts every propeller owned and the other amount only those not mounted. With
        // all six loose, the card is sold out and still shows X6.
        p.setInt("ItemAmountTotalPropeler", 6);
        p.setInt("ItemAmountPropeler", 6);
        p.setInt("Propelerprice", 6);
        // Levels are stored from 0 and shown from 1, so a stored 4 reads as 5 / 5.
        p.setInt("Drilllevel", 4);
    }));
    ASSERT_TRUE(game.loaded());
    EXPECT_EQ(game.text("/HUD/Shop/Propeler Card/Buy Button/Price"), "SOLD OUT");
    EXPECT_EQ(game.text("/HUD/Shop/Propeler Card/Icon/Stock Badge/Stock"), "X6");
    EXPECT_EQ(game.text("/HUD/Shop/Drill Card/Level"), "5 / 5");
    EXPECT_EQ(game.text("/HUD/Shop/Drill Card/Upgrade Button/Max"), "MAX LEVEL");
    EXPECT_EQ(game.text("/HUD/Shop/Drill Card/Upgrade Button/Price"), "") << "no price under the max text";
    EXPECT_FALSE(game.component<eng::Button>("/HUD/Shop/Drill Card/Upgrade Button")->interactable());
    // The grinder was left untouched and serves as the counter-case: no max text, and a price
    // instead.
    EXPECT_EQ(game.text("/HUD/Shop/Grinder Card/Upgrade Button/Max"), "");
    EXPECT_EQ(game.text("/HUD/Shop/Grinder Card/Upgrade Button/Price"), "500");
}

TEST(WorkshopCards, EveryTextTheCardsShowComesInPortugueseWhenThatIsTheLanguage) {
    drive::SceneDriver game(startingFrom([](eng::PreferencesStore& p) {
        p.setString("_language", "pt-BR");
        // Mounted parts count towards the limit, so the card says sold out although only 14 are in
        // stock.
        p.setInt("ItemAmountTotalGrinder", 18); // 14 in stock, 4 mounted
        p.setInt("ItemAmountGrinder", 14);
        p.setInt("Drilllevel", 0); // the level keys exist, so none is reset
        p.setInt("Magnetlevel", 4);
    }));
    ASSERT_TRUE(game.loaded());
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {{"/HUD/Shop/Drill Card/Name", "BROCA"},
                          {"/HUD/Shop/Propeler Card/Name", "HÉLICE"},
                          {"/HUD/Shop/Drill Card/Buy Button/Caption", "COMPRAR"},
                          {"/HUD/Shop/Drill Card/Upgrade Button/Caption", "MELHORAR"},
                          {"/HUD/Play Button/Text", "JOGAR"},
                          {"/HUD/Shop/Grinder Card/Buy Button/Price", "ESGOTADO"},
                          {"/HUD/Shop/Magnet Card/Upgrade Button/Max", "NÍVEL MÁXIMO"}};
    // EXPECT keeps the loop going, so one run lists every wrong text with its path.
    for (const Case& c : cases) EXPECT_EQ(game.text(c.path), c.text) << c.path;
}

} // namespace
