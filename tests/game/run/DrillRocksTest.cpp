/*
 * Tests the drill in three layers: the circle it cuts with, its cooldowns, payments and terrain
 * slots under contacts made by hand, and the whole chain through the physics world. In the middle
 * layer a test enters a terrain, marks the machine as driving, touches a tagged block and then
 * counts frames until the balance changes, which stands for a cut. The contact decides which kind
 * is paid and which cooldown applies, while the entered terrains decide where material is removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "RunTestScene.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render_scene/particle_effect.h"
#include "engine/render_scene/sprite_renderer.h"
#include "game/terrain/VectorEx.h"

using eng::Vec2;
using game::DrillRocks;
using run_test::Ground;
using run_test::RunTest;
using run_test::terrainArea;

namespace {

int balance() { return game::MoneyScript::Balance(); }

// Only the other object is filled in; the contacts made here carry no points or normals.
eng::Collision with(eng::SceneObject* other) {
    eng::Collision c;
    c.other = other;
    return c;
}

TEST(DrillCircle, DefaultCircleHasTenPointsClockwiseFromStraightBelow) {
    DrillRocks drill;
    drill.BuildVertices({2.0f, -3.0f});
    const game::Polygon& ring = drill.GetVertices();
    ASSERT_EQ(ring.size(), 10u);
    EXPECT_EQ(ring[0], game::VectorEx::ToVector2i({2.0f, -3.0f - 1.2f}));
    // The ten points lie 36 degrees apart, so the one after straight below (-90) going clockwise
    // is at -126.
    const float a = -126.0f * eng::kDegToRad;
    EXPECT_EQ(ring[1], game::VectorEx::ToVector2i({2.0f + std::cos(a) * 1.2f, -3.0f + std::sin(a) * 1.2f}));
    // Rebuilt in place around another centre with the radius read afresh.
    const game::IntPoint* storage = ring.data();
    // Eight points fit in the storage of the ten before, so the ring's address must not change on
    // a rebuild.
    drill.radius = 0.5f;
    drill.segmentCount = 8;
    drill.BuildVertices({0.0f, 0.0f});
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_EQ(ring.data(), storage);
    // Eight points lie 45 degrees apart; two steps clockwise from -90 reach -180, straight left of
    // the centre.
    EXPECT_EQ(ring[2], game::VectorEx::ToVector2i({-0.5f, 0.0f}));
}

TEST(DrillCircle, BoundsAndCellOverlapUseTheCircleOnlyWhileItMayDrill) {
    DrillRocks drill;
    drill.radius = 1.0f;
    drill.currentTouchPoint = {5.0f, 5.0f};
    game::ClipBounds b = drill.GetBounds();
    EXPECT_EQ(b.lowerPoint, Vec2(4.0f, 4.0f));
    EXPECT_EQ(b.upperPoint, Vec2(6.0f, 6.0f));
    struct Case {
        Vec2 cell;
        float size;
        bool overlaps;
    } cases[] = {
        {{5.0f, 5.0f}, 0.5f, true},  {{6.2f, 5.0f}, 0.5f, true},  {{6.25f, 5.0f}, 0.5f, false},
        {{5.0f, 3.8f}, 0.5f, true},  {{5.0f, 3.7f}, 0.5f, false}, {{6.4f, 6.4f}, 1.0f, true},
        {{3.0f, 5.0f}, 1.0f, false},
    };
    // A cell reaches half its size from its centre, and merely touching doesn't count: at x = 6.25
    // with size 0.5 its edge is exactly on 6. The cell at (6.4, 6.4) starts at (5.9, 5.9), outside
    // the round circle but inside its bounding square, and still overlaps.
    for (const Case& c : cases)
        EXPECT_EQ(drill.CheckBlockOverlapping(c.cell, c.size), c.overlaps) << c.cell.x << ", " << c.cell.y;
    drill.canDrill = false;
    b = drill.GetBounds();
    EXPECT_EQ(b.lowerPoint, Vec2(0.0f));
    EXPECT_EQ(b.upperPoint, Vec2(0.0f));
    EXPECT_FALSE(drill.CheckBlockOverlapping({5.0f, 5.0f}, 0.5f));
}

// The drill on the machine with hand-made contacts: the machine stands still
// (it cannot move before Play) and the tests say whether it is being driven.
class Drill : public RunTest {
protected:
    // The base SetUp must come first, since it provides the run whose scene and drill are used
    // here. One object per tag is enough, because the contacts are passed straight to the drill's
    // handlers.
    void SetUp() override {
        RunTest::SetUp();
        for (const char* tag : {"BlockSand", "BlockRock", "BlockSilver", "BlockGold", "Wall"}) {
            eng::SceneObject* o = run->scene().createObject(std::string(tag) + "Object");
            o->setTag(tag);
            blocks[tag] = o;
        }
        // Only the contacts a test makes by hand reach the drill.
        for (eng::Collider2D* c : drill().object().getComponentsInChildren<eng::Collider2D>()) c->setEnabled(false);
    }
    DrillRocks& drill() { return *run->drill; }
    // The tag must be one of those made in SetUp; another would add a null object to the map.
    void touch(const std::string& tag) { drill().onCollisionBegin(with(blocks[tag])); }
    void driving(bool on) { run->machine->isMoving = on; }
    // Frames until the balance changes; the number of frames it took, or -1.
    int framesToNextPay(int budget = 100) {
        // A cut is recognised by its payment, so a balance already at its maximum would hide it.
        // The count includes the frame that pays: 1 means the very next frame.
        const int before = balance();
        for (int i = 1; i <= budget; ++i) {
            run->frame();
            if (balance() != before) return i;
        }
        return -1;
    }
    // The frame run here also advances the drill, so the tests enter their terrain before they
    // start driving and the cooldowns aren't shortened by it.
    game::DestructibleTerrain* enterTerrain(Vec2 corner, Ground ground) {
        game::DestructibleTerrain* t = run->addTerrain(corner, ground);
        run->frame(); // the grid is built on its start
        drill().onTriggerEnter(with(&t->object()));
        return t;
    }
    std::map<std::string, eng::SceneObject*> blocks;
};

TEST_F(Drill, EachKindPaysItsAmountOncePerDueCutAndResetsItsOwnCooldown) {
    struct Case {
        const char* tag;
        int pay;
        const char* sounds[2];
    } cases[] = {
        {"BlockSand", 10, {"DrillAreia1", "DrillAreia2"}},
        {"BlockRock", 20, {"DrillRock", "DrillRock2"}},
        {"BlockSilver", 30, {"DrillRock", "DrillRock2"}},
        {"BlockGold", 50, {"DrillRock", "DrillRock2"}},
    };
    enterTerrain({-2.0f, -2.0f}, Ground::Rock);
    driving(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A sound left over from the kind before would otherwise satisfy the check below, as three
        // kinds share the same pair.
        run->audio->StopAllSound();
        touch(c.tag);
        const int before = balance();
        ASSERT_GT(framesToNextPay(), 0);
        EXPECT_EQ(balance() - before, c.pay);
        EXPECT_TRUE(run->playing(c.sounds[0]) || run->playing(c.sounds[1]));
        // Rock, silver and gold share one cooldown; only sand has its own.
        const bool sand = std::string(c.tag) == "BlockSand";
        EXPECT_FLOAT_EQ(sand ? drill().secondsToDrillAgainSand : drill().secondsToDrillAgainRock,
                        sand ? drill().secondsToDrillSaveSand : drill().secondsToDrillSaveRock);
    }
}

TEST_F(Drill, CutsComeAtTheCooldownOfTheKindInContact) {
    enterTerrain({-2.0f, -2.0f}, Ground::Rock);
    driving(true);
    touch("BlockRock");
    framesToNextPay(); // the first cut, after the initial cooldown
    // Rock resets to 0.11 s: five 0.02 s frames leave 0.01, the sixth runs it out and cuts.
    EXPECT_EQ(framesToNextPay(), 6);
    EXPECT_EQ(framesToNextPay(), 6);
    touch("BlockSand");
    framesToNextPay();
    // Two frames of 0.02 s leave 0.01 of the 0.05, and the third runs it out.
    EXPECT_EQ(framesToNextPay(), 3); // sand resets to 0.05 s
}

TEST_F(Drill, HalvedIntervalsFromFastDrillingTakeEffectFromTheNextCut) {
    enterTerrain({-2.0f, -2.0f}, Ground::Rock);
    driving(true);
    touch("BlockRock");
    framesToNextPay();
    EXPECT_EQ(framesToNextPay(), 6);
    drill().secondsToDrillSaveRock *= 0.5f; // 0.055 s, as the fast-drilling owner sets it
    drill().secondsToDrillSaveSand *= 0.5f;
    // The saved interval is read only when a cut resets the clock, so the 0.11 s already running
    // still takes six frames.
    EXPECT_EQ(framesToNextPay(), 6) << "the cooldown running now keeps its length";
    // 0.055 s leaves 0.015 after two frames, so the third cuts.
    EXPECT_EQ(framesToNextPay(), 3);
    drill().secondsToDrillSaveRock *= 2.0f;
    drill().secondsToDrillSaveSand *= 2.0f;
    // This cut still ends a halved cooldown that was started before the doubling; the restored
    // 0.11 s applies only from the next one.
    framesToNextPay();
    EXPECT_EQ(framesToNextPay(), 6);
}

TEST_F(Drill, ARockContactWaitsForTheRockCooldownEvenWhenSandsHasRunOut) {
    enterTerrain({-2.0f, -2.0f}, Ground::Rock);
    drill().secondsToDrillAgainRock = 0.5f;
    driving(true);
    touch("BlockSand");
    ASSERT_GT(framesToNextPay(), 0);
    // If either clock could release a cut, this spent one would make the rock contact pay at once.
    drill().secondsToDrillAgainSand = -1.0f; // sand's clock has long run out
    touch("BlockRock");
    const int before = balance();
    run->frames(10); // 0.2 s of the rock's 0.5 s
    EXPECT_EQ(balance(), before);
    EXPECT_LT(drill().secondsToDrillAgainRock, 0.5f) << "the rock clock counts while rock is in contact";
    EXPECT_EQ(drill().secondsToDrillAgainSand, -1.0f) << "and the sand clock is not restarted";
}

TEST_F(Drill, StandingStillNeitherCountsDownNorCutsAndTheDrillDoesNotSpin) {
    enterTerrain({-2.0f, -2.0f}, Ground::Rock);
    touch("BlockRock");
    drill().secondsToDrillAgainRock = 0.05f;
    driving(false);
    const int before = balance();
    // Twenty frames are 0.4 s, eight times the 0.05 s left on the clock, so a countdown at
    // standstill couldn't go unnoticed.
    run->frames(20);
    EXPECT_EQ(balance(), before);
    EXPECT_FLOAT_EQ(drill().secondsToDrillAgainRock, 0.05f);
    EXPECT_FALSE(drill()._drillAnimator->getBool("Girar"));
    driving(true);
    run->frame();
    EXPECT_TRUE(drill()._drillAnimator->getBool("Girar"));
    EXPECT_LT(drill().secondsToDrillAgainRock, 0.05f);
}

TEST_F(Drill, AnotherTagSetsNothingAndAnEndedContactCutsNothing) {
    enterTerrain({-2.0f, -2.0f}, Ground::Rock);
    driving(true);
    touch("Wall");
    EXPECT_FALSE(drill().touching);
    EXPECT_FALSE(drill().isSand || drill().isRock || drill().isSilver || drill().isGold);
    touch("BlockGold");
    drill().onCollisionEnd(with(blocks["Wall"]));
    EXPECT_TRUE(drill().touching) << "the end of a contact with another tag changes nothing";
    // The contact ending is with sand although gold was touched last. The drill doesn't count
    // contacts, so leaving one block clears the flag even if another is still touched, and a
    // continuing contact has to set it again.
    drill().onCollisionEnd(with(blocks["BlockSand"]));
    EXPECT_FALSE(drill().touching) << "one flag: the end of any block contact clears it";
    EXPECT_TRUE(drill().isGold) << "the kind stays until the next contact";
    // Thirty frames are 0.6 s, well past the 0.11 s interval, so it is the missing contact and not
    // the cooldown that prevents the cut.
    EXPECT_EQ(framesToNextPay(30), -1);
    // A continuing contact is enough to drill again, and as the cooldown ran out in the meantime
    // the first frame cuts.
    drill().onCollisionContinue(with(blocks["BlockGold"]));
    EXPECT_EQ(framesToNextPay(1), 1);
}

TEST_F(Drill, TheCutTakesTheCircleOutOfTheTerrainAroundTheDrillPoint) {
    // The drill point is at (0, 1.9): inside a terrain spanning -2..2 x 0..4.
    game::DestructibleTerrain* t = enterTerrain({-2.0f, 0.0f}, Ground::Gold);
    const double full = terrainArea(*t);
    ASSERT_NEAR(full, 16.0, 1e-6);
    driving(true);
    touch("BlockGold");
    framesToNextPay();
    // The touch point is kept relative to the terrain's offset, not in world coordinates.
    const Vec2 local = Vec2(drill().drillPosition->position()) - t->GetPositionOffset();
    EXPECT_NEAR(drill().currentTouchPoint.x, local.x, 1e-5f);
    EXPECT_NEAR(drill().currentTouchPoint.y, local.y, 1e-5f);
    // A ten-point circle of radius 0.6: 5 * 0.36 * sin 36 degrees.
    const double circle = 5.0 * 0.36 * std::sin(36.0 * 3.14159265358979 / 180.0);
    // The area is about 1.06. The whole circle lies inside the piece, from y = 1.3 to 2.5, so
    // nothing is lost at an edge; the tolerance leaves room for the rounding of points to
    // integers.
    EXPECT_NEAR(full - terrainArea(*t), circle, 0.02);
}

TEST_F(Drill, OneCutReachesEveryTerrainEnteredButPaysOnce) {
    // Two pieces meet right under the drill point, at y = 1.9.
    game::DestructibleTerrain* upper = enterTerrain({-2.0f, 1.9f}, Ground::Gold);
    game::DestructibleTerrain* lower = enterTerrain({-2.0f, -2.1f}, Ground::Gold);
    const double upperFull = terrainArea(*upper), lowerFull = terrainArea(*lower);
    driving(true);
    touch("BlockGold");
    const int before = balance();
    framesToNextPay();
    EXPECT_EQ(balance() - before, 50);
    EXPECT_GT(upperFull - terrainArea(*upper), 0.4);
    EXPECT_GT(lowerFull - terrainArea(*lower), 0.4);
}

TEST_F(Drill, WithoutLeaveToDrillTheCutRemovesNothingButStillPaysAndSounds) {
    game::DestructibleTerrain* t = enterTerrain({-2.0f, 0.0f}, Ground::Rock);
    // This stops only the removal of material. Cooldown, payment and sound go on as for an
    // ordinary cut.
    drill().canDrill = false;
    driving(true);
    touch("BlockRock");
    const int before = balance();
    framesToNextPay();
    EXPECT_EQ(balance() - before, 20);
    EXPECT_TRUE(run->playing("DrillRock") || run->playing("DrillRock2"));
    EXPECT_NEAR(terrainArea(*t), 16.0, 1e-6);
}

TEST_F(Drill, TerrainSlotsTakeFourPiecesOnceEachAndADestroyedOneFreesItsSlot) {
    std::vector<game::DestructibleTerrain*> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(run->addTerrain({10.0f * static_cast<float>(i), 20.0f}, Ground::Sand));
    run->frame();
    for (int i = 0; i < 4; ++i) {
        drill().onTriggerEnter(with(&pieces[static_cast<size_t>(i)]->object()));
        // isTouching holds the index of the slot filled last, not a count or a flag.
        EXPECT_EQ(drill().isTouching, i);
    }
    drill().onTriggerEnter(with(&pieces[1]->object())); // known already
    // Entering a known piece again doesn't move the index back to its slot, 1.
    EXPECT_EQ(drill().isTouching, 3);
    drill().onTriggerEnter(with(&pieces[4]->object())); // no slot left
    EXPECT_EQ(drill().isTouching, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(drill().terrain[static_cast<size_t>(i)].get(), pieces[static_cast<size_t>(i)]);

    // The slots don't keep a terrain alive. After the frame that carries out the destruction the
    // slot reads as empty and can be taken again, while the others keep their places.
    run->scene().destroy(&pieces[2]->object());
    run->frame();
    EXPECT_FALSE(drill().terrain[2]) << "a destroyed terrain reads as an empty slot";
    drill().onTriggerEnter(with(&pieces[4]->object()));
    EXPECT_EQ(drill().isTouching, 2);
    EXPECT_EQ(drill().terrain[2].get(), pieces[4]);
}

TEST_F(Drill, OnlyTerrainEntriesCountAndTheFirstHandsTheDrillToTheFastDrillingOwnerOnce) {
    // A block's tag alone doesn't make an entry: this object belongs to no terrain, so it takes no
    // slot and doesn't register the drill.
    drill().onTriggerEnter(with(blocks["BlockRock"]));
    EXPECT_TRUE(run->fastDrill->drills.empty());
    EXPECT_FALSE(drill().terrain[0]);
    game::DestructibleTerrain* a = enterTerrain({10.0f, 10.0f}, Ground::Sand);
    enterTerrain({20.0f, 10.0f}, Ground::Sand);
    EXPECT_EQ(drill().terrain[0].get(), a);
    // The second terrain must not register the drill again, or the owner would hold it twice.
    ASSERT_EQ(run->fastDrill->drills.size(), 1u);
    EXPECT_EQ(run->fastDrill->drills[0], &drill());
    EXPECT_TRUE(drill().powerUp);
}

TEST_F(Drill, AnEntryAreaOnAChildOfThePieceEntersThePiece) {
    game::DestructibleTerrain* piece = run->addTerrain({10.0f, 10.0f}, Ground::Sand);
    eng::SceneObject* area = run->scene().createObject("Entry Area", &piece->object());
    run->frame();
    drill().onTriggerEnter(with(area));
    EXPECT_EQ(drill().terrain[0].get(), piece);
    // Its blocks are children too: entering through one of them is the same piece, not a second slot.
    ASSERT_FALSE(piece->blocks.empty());
    // The entry is traced from the child up to its piece, so the many blocks of one piece can't
    // use up the four slots.
    drill().onTriggerEnter(with(&piece->blocks[0]->object()));
    EXPECT_FALSE(drill().terrain[1]);
}

TEST_F(Drill, DebrisOfTheKindComesOnTheSeventhCutAndEverySixthAfter) {
    enterTerrain({-2.0f, 0.0f}, Ground::Silver);
    // With 1 ms on the clock each 0.02 s frame runs it out, so one frame is one cut and the loop
    // index is the cut number.
    drill().secondsToDrillSaveRock = 0.001f; // every frame is a ready frame
    drill().secondsToDrillAgainRock = 0.001f;
    driving(true);
    touch("BlockSilver");
    std::vector<int> debrisAtCut;
    for (int cut = 1; cut <= 19; ++cut) {
        ASSERT_EQ(framesToNextPay(1), 1) << "cut " << cut;
        // The debris thrown so far is compared with the throws noted, so a new chunk is put down
        // to the current cut. This relies on earlier chunks staying in the scene during the loop.
        if (run->countNamed("RunTestDebris2") > static_cast<int>(debrisAtCut.size())) debrisAtCut.push_back(cut);
    }
    // Six ready frames make a piece of debris due and the next cut throws it. That cut already
    // counts towards the following six: 1 to 6 lead to 7, then 7 to 12 lead to 13.
    EXPECT_EQ(debrisAtCut, (std::vector<int>{7, 13, 19}));
    EXPECT_EQ(run->countNamed("RunTestDebris0") + run->countNamed("RunTestDebris1") + run->countNamed("RunTestDebris3"),
              0);
    for (eng::SceneObject* root : run->scene().roots())
        if (root->name() == "RunTestDebris2") {
            const eng::Vec3 at = root->position(), expected = drill().spawnPosition->position();
            EXPECT_NEAR(at.x, expected.x, 1e-4f);
            EXPECT_NEAR(at.y, expected.y, 1e-4f);
        }
}

TEST_F(Drill, ReadyFramesWithoutContactAdvanceTheDebrisCountButCutAndPayNothing) {
    game::DestructibleTerrain* t = enterTerrain({-2.0f, 0.0f}, Ground::Rock);
    driving(true);
    touch("BlockRock");
    drill().onCollisionEnd(with(blocks["BlockRock"]));
    // A spent clock is reset only by a cut, and without contact there is none, so all six frames
    // below count as ready and make the debris due.
    drill().secondsToDrillAgainRock = -1.0f;
    const int before = balance();
    run->frames(6);
    EXPECT_EQ(balance(), before);
    EXPECT_NEAR(terrainArea(*t), 16.0, 1e-6);
    EXPECT_TRUE(drill().instantiateNow);
    // The next cut throws the debris that was owed.
    drill().onCollisionContinue(with(blocks["BlockRock"]));
    run->frame();
    EXPECT_EQ(run->countNamed("RunTestDebris1"), 1);
}

TEST_F(Drill, FastDrillingSwitchesTheLookAndBack) {
    eng::SceneObject* effectObject = run->scene().createObject("SuperEffect", &drill().object());
    // The effect object is hidden while its settings are filled in, so the effect starts with the
    // rate given here.
    effectObject->setShown(false);
    auto* effect = effectObject->addComponent<eng::ParticleEffect>();
    effect->settings.ratePerSecond = 30.0f;
    effectObject->setShown(true);
    auto* sprite = drill().object().addComponent<eng::SpriteRenderer>();
    sprite->color = eng::Color(0.9f, 0.9f, 0.9f, 1.0f);
    drill().particleSuperDrill = effect;
    drill().thisSpriteRenderer = sprite;
    run->frame();
    drill().isSuperDrill();
    EXPECT_TRUE(effect->emitter().isEmitting());
    EXPECT_EQ(sprite->color, drill().superDrillTint);
    drill().isNotSuperDrill();
    EXPECT_FALSE(effect->emitter().isEmitting());
    // The starting colour is slightly grey so that switching back to plain white, instead of to
    // the sprite's own colour, would fail.
    EXPECT_EQ(sprite->color, eng::Color(0.9f, 0.9f, 0.9f, 1.0f));
}

} // namespace

namespace {

// The whole chain through the physics world: the machine driven down onto rock,
// the drill's trigger entering the piece, its solid circle meeting the blocks.
TEST_F(RunTest, DrivingDownIntoRockCutsAWayThroughAndPaysForEveryCut) {
    game::DestructibleTerrain* rock = run->addTerrain({-4.0f, -8.0f}, Ground::Rock, 16);
    run->frame(); // the grid is built on its start
    const double full = terrainArea(*rock);
    const int before = balance();
    run->startDriving(100.0f);
    run->holdStick({0.0f, -1.0f});
    run->seconds(0.5f); // down to the surface at y = 0
    EXPECT_EQ(run->drill->terrain[0].get(), rock);
    EXPECT_EQ(run->fastDrill->drills.size(), 1u);

    // The payments are collected frame by frame, so two cuts in one frame would show up as 40 and
    // fail the check for 20 below.
    std::vector<int> pays;
    int last = balance();
    for (int i = 0; i < 50; ++i) { // one second
        run->frame();
        if (balance() != last) pays.push_back(balance() - last);
        last = balance();
    }
    // At most one cut per 0.11 s rock interval; the way down between cuts costs some more.
    EXPECT_LE(pays.size(), 10u);
    // Frames round the 0.11 s interval up to 0.12 s, which allows about eight cuts in this second.
    // The lower limit of four leaves time for the machine to sink onto fresh rock after each cut.
    ASSERT_GE(pays.size(), 4u) << "the drill cuts at its rock cadence while pressed against rock";
    for (int pay : pays) EXPECT_EQ(pay, 20);
    EXPECT_TRUE(run->drill->isRock);
    // A full circle removes about 1.06, so this asks for roughly two whole circles of rock, though
    // neighbouring cuts overlap.
    EXPECT_LT(terrainArea(*rock), full - 2.0);
    EXPECT_LT(run->machineObject->position().y, 0.0f) << "the machine is in the tunnel it cut";
    EXPECT_GT(balance() - before, 0);
    EXPECT_GE(run->countNamed("RunTestDebris1"), 1);
}

TEST_F(RunTest, WithoutTheDrillCuttingTheRockHoldsTheMachine) {
    game::DestructibleTerrain* rock = run->addTerrain({-2.0f, -4.0f}, Ground::Rock);
    // The drill still touches the rock and may be paid, but no material goes, so the blocks'
    // colliders have to carry the machine. Its surface is at y = 0, and the machine's position
    // must stay clearly above that.
    run->drill->canDrill = false;
    run->startDriving(100.0f);
    run->holdStick({0.0f, -1.0f});
    run->seconds(2.0f);
    EXPECT_NEAR(terrainArea(*rock), 16.0, 1e-6);
    EXPECT_GT(run->machineObject->position().y, 0.5f) << "the drill rests on the surface";
}

} // namespace
