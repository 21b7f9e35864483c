/*
 * Cuts terrain while the machine drives and pays for each cut. Trigger entries fill the terrain
 * slots, while collisions set the kind flags and touching. onFrame runs the cooldown down and,
 * once it is over and a block is touched, lets cutEveryTerrain clip the pieces and payAndSound
 * restart the cooldown. The drill hands itself to each piece as the clip shape, so
 * currentTouchPoint and vertices are rebuilt for every piece. Debris is requested by a frame
 * counter and thrown by a later cut.
 */
#include "game/run/DrillRocks.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/money/RunTally.h"
#include "game/run/FastDrillOwner.h"
#include "game/terrain/ClipOutlines.h"

namespace game {

namespace {
const std::string kSandTag = "BlockSand", kRockTag = "BlockRock", kSilverTag = "BlockSilver", kGoldTag = "BlockGold";

template <class T>
T* componentOnTagged(eng::Scene& scene, std::string_view tag) {
    eng::SceneObject* o = scene.findWithTag(tag);
    return o ? o->getComponent<T>() : nullptr;
}

// An index past the end or an empty entry is skipped, so a drill works without its effects.
void playEntry(const std::vector<eng::Ref<eng::ParticleEffect>>& effects, size_t index) {
    if (index < effects.size() && effects[index]) effects[index]->play();
}
} // namespace

void DrillRocks::describe(eng::FieldVisitor& v) {
    v("machineMov", machineMov);
    v("terrain", terrain);
    v("diameter", diameter);
    v("radius", radius, 0.0f, 100.0f);
    v("secondsToDrillAgainSand", secondsToDrillAgainSand);
    v("secondsToDrillAgainRock", secondsToDrillAgainRock);
    v("secondsToDrillSaveSand", secondsToDrillSaveSand);
    v("secondsToDrillSaveRock", secondsToDrillSaveRock);
    v("segmentCount", segmentCount, 3, 256);
    v("currentTouchPoint", currentTouchPoint);
    v("colliderDrill", colliderDrill);
    v("canDrill", canDrill);
    v("_drillAnimator", _drillAnimator);
    v("particleDestruction", particleDestruction);
    v("spawnPosition", spawnPosition);
    v("drillPosition", drillPosition);
    v("touching", touching);
    v("instantiateNow", instantiateNow);
    v("spawnDetrito", spawnDetrito);
    v("isSand", isSand);
    v("isRock", isRock);
    v("isSilver", isSilver);
    v("isGold", isGold);
    v("isTouching", isTouching, 0, kTerrainSlots - 1);
    v("prefabBlock", prefabBlock);
    v("powerUp", powerUp);
    v("materialsToChange", materialsToChange);
    v("thisMeshRenderer", thisMeshRenderer);
    v("particleSuperDrill", particleSuperDrill);
    v("thisSpriteRenderer", thisSpriteRenderer);
    v("superDrillTint", superDrillTint);
    v.handler("isSuperDrill", this, &DrillRocks::isSuperDrill);
    v.handler("isNotSuperDrill", this, &DrillRocks::isNotSuperDrill);
}

void DrillRocks::onCreate() {
    // The slots are indexed 0..3 whatever length the scene data gave.
    terrain.resize(kTerrainSlots);
}

void DrillRocks::onStart() {
    money = componentOnTagged<MoneyScript>(scene(), "GameController");
    // The cooldowns loaded from the scene become the intervals that later cuts reset to; whatever
    // was loaded into the two save fields is overwritten.
    secondsToDrillSaveSand = secondsToDrillAgainSand;
    secondsToDrillSaveRock = secondsToDrillAgainRock;
    machineMov = componentOnTagged<MachineMovement>(scene(), "Player");
    audioMan = componentOnTagged<AudioManager>(scene(), "AudioManager");
}

void DrillRocks::onTriggerEnter(const eng::Collision& other) {
    // A terrain piece's entry area may be a collider on a child of the piece.
    eng::SceneObject* piece = other.other;
    while (piece && !piece->compareTag("Terrain")) piece = piece->parent();
    if (!piece) return;
    if (DestructibleTerrain* entered = piece->getComponent<DestructibleTerrain>()) {
        // A piece takes the first empty slot and is stored once. Entering a known piece again
        // leaves isTouching as it was, and while all four slots are taken a new piece is not
        // stored and so is not cut.
        auto empty = std::find_if(terrain.begin(), terrain.end(), [](const auto& slot) { return !slot; });
        const bool known =
            std::any_of(terrain.begin(), terrain.end(), [&](const auto& slot) { return slot.get() == entered; });
        if (empty != terrain.end() && !known) {
            empty->reset(entered);
            isTouching = static_cast<std::int32_t>(empty - terrain.begin());
        }
    }
    if (!powerUp) {
        // Set before the owner is looked up, so the handover is tried once, whether or not an
        // owner is found.
        powerUp = true;
        if (auto* owner = componentOnTagged<FastDrillOwner>(scene(), "GameController")) owner->addDrill(*this);
    }
}

bool DrillRocks::takeKind(const std::string& tag) {
    const bool sand = tag == kSandTag, rock = tag == kRockTag, silver = tag == kSilverTag, gold = tag == kGoldTag;
    if (!sand && !rock && !silver && !gold) return false;
    // All four flags are replaced together, leaving exactly one set. An unrelated tag returns
    // before this, so the last kind stays in force after the contact ends.
    isSand = sand;
    isRock = rock;
    isSilver = silver;
    isGold = gold;
    return true;
}

void DrillRocks::onCollisionBegin(const eng::Collision& other) {
    if (!other.other || !takeKind(other.other->tag())) return;
    playEntry(particleDestruction, isSand ? 0 : 1);
    touching = true;
}

void DrillRocks::onCollisionContinue(const eng::Collision& other) {
    if (!other.other || !takeKind(other.other->tag())) return;
    // Leaving one block clears touching even if the drill still rests on another; the ongoing
    // contact with that other block sets it again here.
    touching = true;
}

void DrillRocks::onCollisionEnd(const eng::Collision& other) {
    // The block may be gone already; then it was one of ours only if it had a block tag.
    if (!other.other) {
        touching = false;
        return;
    }
    const std::string& tag = other.other->tag();
    if (tag == kSandTag || tag == kRockTag || tag == kSilverTag || tag == kGoldTag) touching = false;
}

bool DrillRocks::ready() const {
    // Each timer counts only for its own kind: an expired sand timer does not make the drill ready
    // while rock was touched last. With no kind set the drill is not ready.
    return (secondsToDrillAgainSand <= 0.0f && isSand) || (secondsToDrillAgainRock <= 0.0f && anyRockKind());
}

void DrillRocks::onFrame() {
    const bool moving = machineMov && machineMov->isMoving;
    const float dt = time().step;
    // Only the timer of the current kind runs, and only while driving. A parked drill, or one that
    // moves from sand to rock, keeps the rest of its sand cooldown for later.
    if (secondsToDrillAgainSand > 0.0f && moving && isSand) secondsToDrillAgainSand -= dt;
    if (secondsToDrillAgainRock > 0.0f && moving && anyRockKind()) secondsToDrillAgainRock -= dt;
    if (_drillAnimator) _drillAnimator->setBool("Girar", moving);
    if (!moving || !ready()) return;

    if (touching) {
        cutEveryTerrain();
        payAndSound();
    }
    // Every ready frame counts toward the next debris piece, touching or not.
    if (!instantiateNow && ++spawnDetrito >= kFramesPerDebris) {
        // The sixth ready frame makes a piece of debris due, and counting then rests until a cut
        // throws it. As this runs after the cutting above, the piece comes with a later frame's
        // cut at the earliest.
        spawnDetrito = 0;
        instantiateNow = true;
    }
}

eng::Vec2 DrillRocks::drillPoint() const {
    const eng::Vec3 p = drillPosition ? drillPosition->position() : object().position();
    return {p.x, p.y};
}

void DrillRocks::cutEveryTerrain() {
    for (int k = 0; k < kTerrainSlots && k < static_cast<int>(terrain.size()); ++k) {
        DestructibleTerrain* piece = terrain[static_cast<size_t>(k)].get();
        if (!piece) continue;
        // The circle is built in the piece's own coordinates: a drill at (5, -3) over a piece
        // offset by (4, -4) gets the centre (1, 1). GetBounds and CheckBlockOverlapping answer
        // from this field too, so it must be set before ExecuteClip.
        currentTouchPoint = drillPoint() - piece->GetPositionOffset();
        BuildVertices(currentTouchPoint);
        piece->ExecuteClip(*this);
        // If the slot filled last has been emptied since, the request stays pending until a new
        // piece takes a slot and is cut. It is used up even when spawnDebris finds no prefab for
        // the kind.
        if (instantiateNow && isTouching == k && (isSand || anyRockKind())) {
            spawnDebris();
            instantiateNow = false;
        }
    }
}

void DrillRocks::spawnDebris() {
    const size_t kind = isSand ? 0 : isRock ? 1 : isSilver ? 2 : 3;
    if (kind >= prefabBlock.size() || !prefabBlock[kind]) return;
    const eng::Vec3 at = spawnPosition ? spawnPosition->position() : object().position();
    scene().spawn(*prefabBlock[kind], nullptr, at);
}

void DrillRocks::payAndSound() {
    auto play = [this](const char* first, const char* second) {
        const bool other = eng::rng().range(0, 2) == 1;
        if (audioMan) audioMan->Play(other ? second : first);
    };
    auto pay = [this](std::int32_t amount) {
        if (money) money->getMoreMoney(amount, false);
    };
    if (isSand) {
        // Restarting the timer is what ends the ready state; without it the drill would cut and
        // pay on every frame of contact.
        secondsToDrillAgainSand = secondsToDrillSaveSand;
        play("DrillAreia1", "DrillAreia2");
        pay(kPaySand);
        RunTally::instance().countCut(CutKind::Sand);
    }
    if (isRock) {
        secondsToDrillAgainRock = secondsToDrillSaveRock;
        play("DrillRock", "DrillRock2");
        pay(kPayRock);
        RunTally::instance().countCut(CutKind::Rock);
    }
    if (isSilver) {
        // Silver and gold restart rock's timer, so moving from one of these kinds to another does
        // not shorten the wait.
        secondsToDrillAgainRock = secondsToDrillSaveRock;
        play("DrillRock", "DrillRock2");
        pay(kPaySilver);
        RunTally::instance().countCut(CutKind::Silver);
    }
    if (isGold) {
        secondsToDrillAgainRock = secondsToDrillSaveRock;
        play("DrillRock", "DrillRock2");
        pay(kPayGold);
        RunTally::instance().countCut(CutKind::Gold);
    }
}

void DrillRocks::BuildVertices(eng::Vec2 center) { BuildCircleOutline(center, radius, segmentCount, vertices); }

ClipBounds DrillRocks::GetBounds() const {
    if (!canDrill) return ClipBounds{};
    return CircleBounds(currentTouchPoint, radius);
}

bool DrillRocks::CheckBlockOverlapping(eng::Vec2 p, float size) const {
    // The point must be in the same terrain-local coordinates as currentTouchPoint. With canDrill
    // off no cell overlaps, however close it is.
    return canDrill && CircleOverlapsCell(currentTouchPoint, radius, p, size);
}

void DrillRocks::isSuperDrill() {
    if (thisMeshRenderer && materialsToChange.size() > 1 && materialsToChange[1])
        thisMeshRenderer->setMaterial(*materialsToChange[1].get());
    // superLook_ protects the saved colour: a second call in a row would otherwise store the tint
    // as the normal colour, and the sprite could not get its own back.
    if (thisSpriteRenderer && !superLook_) {
        normalTint_ = thisSpriteRenderer->color;
        thisSpriteRenderer->color = superDrillTint;
    }
    superLook_ = true;
    if (particleSuperDrill) particleSuperDrill->play();
}

void DrillRocks::isNotSuperDrill() {
    if (thisMeshRenderer && !materialsToChange.empty() && materialsToChange[0])
        thisMeshRenderer->setMaterial(*materialsToChange[0].get());
    // Without an earlier isSuperDrill, normalTint_ holds no colour taken from the sprite, so the
    // sprite is left alone.
    if (thisSpriteRenderer && superLook_) thisSpriteRenderer->color = normalTint_;
    superLook_ = false;
    if (particleSuperDrill) particleSuperDrill->stop();
}

} // namespace game
