/*
 * Keeps the ground as two lists, terrainGO and prefabBack, which later calls extend at the bottom
 * and trim at the top. generateNewTerrain first lets tryToChangeTerrain decide whether a barrier
 * is due; a placed barrier sets canGenerateBarrier, and further calls do nothing until newTerrain
 * has moved the stage on and cleared it. generateNewTerrainFromBarrier picks its template by the
 * stored stage, so it has to follow newTerrain to lay the new biome. Stage and random mode are
 * read from the stores at each use, while the five biome flags follow the stage in normal mode.
 */
#include "game/world/GenerateTerrain.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"
#include "game/world/StageRules.h"

namespace game {

namespace {

// An index past the end reads as null, just like an empty reference, so callers need one test for
// both.
eng::SceneObject* entry(const std::vector<eng::Ref<eng::SceneObject>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

} // namespace

void GenerateTerrain::describe(eng::FieldVisitor& v) {
    v("terrainPrefab", terrainPrefab);
    v("barrierPrefab", barrierPrefab);
    v("terrainPrefabRandom", terrainPrefabRandom);
    v("barrierPrefabRandom", barrierPrefabRandom);
    v("backgroundPrefab", backgroundPrefab);
    v("depthChangeTerrain", depthChangeTerrain);
    v("numberToChangeRandom", numberToChangeRandom);
    v("generateNowRandom", generateNowRandom);
    // The depth meter is any component that reads depth for the terrain.
    eng::ComponentRefSlot meter{
        [](eng::SceneObject* o) -> eng::Component* {
            if (!o) return nullptr;
            // TerrainDepthSource is no eng::Component, so the interface is found by a cross cast;
            // a component already being destroyed is passed over.
            for (const auto& c : o->components())
                if (!c->isBeingDestroyed() && dynamic_cast<TerrainDepthSource*>(c.get())) return c.get();
            return nullptr;
        },
        [](eng::Component* c) { return dynamic_cast<TerrainDepthSource*>(c) != nullptr; },
        [this](eng::Component* c) { setDepthScript(c); },
        "depth meter",
    };
    v.visitComponentRef("depthScript", meter);
    v.handler("generateNewTerrain", this, &GenerateTerrain::generateNewTerrain);
    v.handler("newTerrain", this, &GenerateTerrain::newTerrain);
    v.handler("generateNewTerrainFromBarrier", this, &GenerateTerrain::generateNewTerrainFromBarrier);
}

TerrainDepthSource* GenerateTerrain::depthScript() const {
    return dynamic_cast<TerrainDepthSource*>(depthScript_.get());
}

// A component that cannot report depth clears the reference instead of being kept, so a held one
// can be cast back in depthScript().
void GenerateTerrain::setDepthScript(eng::Component* meter) {
    depthScript_.reset(dynamic_cast<TerrainDepthSource*>(meter) ? meter : nullptr);
}

bool GenerateTerrain::randomMode() const { return Stores::saveFile().load<bool>(kRandomTerrainsKey, false); }

// Despite being const this may write: an invalid stored stage is replaced by 0, so the next read
// finds a valid one.
std::int32_t GenerateTerrain::storedStage() const {
    std::int32_t stage = Stores::preferences().getInt(kLevelStageKey, 0);
    if (isValidStage(stage)) return stage;
    // The store is a file a player can edit: a stage past the biomes starts over in
    // the first one rather than leaving the run without ground.
    eng::logError("Stored \"LevelStage\" " + std::to_string(stage) + " is outside 0..4; starting in stage 0");
    Stores::preferences().setInt(kLevelStageKey, 0);
    return 0;
}

// The list needs one entry more than there are stages, because the last stage asks for entry 5,
// where random mode begins.
std::int32_t GenerateTerrain::depthOf(std::int32_t stage) const {
    if (stage >= 0 && static_cast<size_t>(stage) < depthChangeTerrain.size())
        return depthChangeTerrain[static_cast<size_t>(stage)];
    eng::logError("GenerateTerrain: depthChangeTerrain has no entry " + std::to_string(stage));
    return 0;
}

float GenerateTerrain::depthNow() const {
    TerrainDepthSource* meter = depthScript();
    return meter ? meter->currentDepth() : 0.0f;
}

// A failed lookup is logged and gives null, which the spawn helpers turn into spawning nothing.
const eng::Template* GenerateTerrain::templateAt(const std::vector<eng::TemplateRef>& list, const char* listName,
                                                 std::int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
        return list[static_cast<size_t>(index)].templ;
    eng::logError(std::string("GenerateTerrain: ") + listName + " has no template at " + std::to_string(index));
    return nullptr;
}

eng::SceneObject* GenerateTerrain::spawnAt(const eng::Template* templ, float y) {
    if (!templ) return nullptr;
    return scene().spawn(*templ, nullptr, eng::Vec3(kSegmentX, y, kSegmentZ));
}

// Reads the position from the template's own data. Without an array of three the piece goes to the
// origin, and a part that is not a number stays 0, so [1, "a", 3] gives (1, 0, 3).
eng::SceneObject* GenerateTerrain::spawnKeepingTemplatePosition(const eng::Template* templ) {
    if (!templ) return nullptr;
    eng::Vec3 p(0.0f);
    const nlohmann::json& data = templ->data();
    if (auto it = data.find("position"); it != data.end() && it->is_array() && it->size() == 3)
        for (int i = 0; i < 3; ++i)
            if ((*it)[static_cast<size_t>(i)].is_number()) p[i] = (*it)[static_cast<size_t>(i)].get<float>();
    return scene().spawn(*templ, nullptr, p);
}

void GenerateTerrain::spawnOpeningPair(const eng::Template* templ) {
    eng::SceneObject* first = spawnKeepingTemplatePosition(templ);
    if (!first || terrainGO.size() > 3) return;
    // The opening pair ignores the template's position: the segments lie at -10 and -10 - 11 =
    // -21.
    first->setPosition(eng::Vec3(kSegmentX, kFirstSegmentY, kSegmentZ));
    terrainGO.emplace_back(first);
    terrainGO.emplace_back(spawnAt(templ, kFirstSegmentY - kSegmentStep));
}

float GenerateTerrain::lastSegmentY() const {
    // Walks up from the bottom, so an entry whose object is gone does not break the chain.
    for (auto it = terrainGO.rbegin(); it != terrainGO.rend(); ++it)
        if (eng::SceneObject* o = it->get()) return o->position().y;
    return kFirstSegmentY + kSegmentStep; // nothing left: the next piece goes where the first one would
}

void GenerateTerrain::trimOldest() {
    if (terrainGO.empty()) return;
    // The object may already be gone; its entry is erased either way, so the list still gets
    // shorter.
    if (eng::SceneObject* o = terrainGO.front().get()) scene().destroy(o);
    terrainGO.erase(terrainGO.begin());
}

void GenerateTerrain::onStart() {
    std::int32_t stage = 0;
    if (!Stores::preferences().hasKey(kLevelStageKey)) {
        Stores::preferences().setInt(kLevelStageKey, 0);
    } else {
        stage = storedStage();
        // Random mode starts from the saved depth instead of depthChangeTerrain and leaves the
        // biome flags false, since its barrier test does not use them.
        if (randomMode()) {
            if (eng::SceneObject* back =
                    spawnAt(templateAt(backgroundPrefab, "backgroundPrefab", stage), kTopBackgroundY))
                prefabBack.emplace_back(back);
            spawnOpeningPair(templateAt(terrainPrefabRandom, "terrainPrefabRandom", stage));
            if (TerrainDepthSource* meter = depthScript())
                meter->setPlusDepth(Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0));
            Stores::preferences().setInt(kChangeLevelBaseKey, stage);
            return;
        }
    }
    // storedStage() returns 0..4, so exactly one flag is set here; newTerrain later hands it on to
    // the next biome.
    gramado = stage == 0;
    gelo = stage == 1;
    praia = stage == 2;
    vulcanico = stage == 3;
    extraTerrestrial = stage == 4;
    if (stage > 0)
        if (eng::SceneObject* back = spawnAt(templateAt(backgroundPrefab, "backgroundPrefab", stage), kTopBackgroundY))
            prefabBack.emplace_back(back);
    spawnOpeningPair(templateAt(terrainPrefab, "terrainPrefab", stage));
    if (TerrainDepthSource* meter = depthScript()) meter->setPlusDepth(depthOf(stage));
    // Remembers the stage this run began in. tryStageBarrier compares it with the current stage to
    // choose its margin.
    Stores::preferences().setInt(kChangeLevelBaseKey, stage);
}

void GenerateTerrain::generateNewTerrain() {
    if (canGenerateBarrier) return;
    tryToChangeTerrain();
    // A barrier placed just now takes the place of this call's segment.
    if (canGenerateBarrier) return;
    // Ordinary ground has resumed, so the next barrier's first segment will again be placed from
    // its background piece.
    cangenerate = false;
    if (!prefabBack.empty()) {
        if (eng::SceneObject* back = prefabBack.front().get()) scene().destroy(back);
        prefabBack.erase(prefabBack.begin());
    }
    std::int32_t stage = storedStage();
    const eng::Template* templ = randomMode() ? templateAt(terrainPrefabRandom, "terrainPrefabRandom", stage)
                                              : templateAt(terrainPrefab, "terrainPrefab", stage);
    // Counted before the append: with three pieces held, the new one makes four and the oldest
    // goes, leaving three.
    size_t n = terrainGO.size();
    eng::SceneObject* back = entry(prefabBack, 0);
    // If another background piece remains after the removal above, the segment goes below it;
    // otherwise it follows the last piece of the chain.
    float above = back ? back->position().y : lastSegmentY();
    eng::SceneObject* segment = spawnAt(templ, above - kSegmentStep);
    if (!segment) return;
    terrainGO.emplace_back(segment);
    if (n > 2) trimOldest();
}

// The barrier joins terrainGO like a segment, so lastSegmentY and trimOldest count it, and
// placeBackgroundBelowBarrier finds it at the back of the list. It must therefore be placed first.
void GenerateTerrain::placeBarrier(const eng::Template* barrier) {
    if (eng::SceneObject* placed = spawnAt(barrier, lastSegmentY() - kSegmentStep)) terrainGO.emplace_back(placed);
}

// Leaves two steps below the barrier. With the last segment at -21 the barrier lies at -32 and the
// background at -54, and generateNewTerrainFromBarrier puts its first segment at -65.
void GenerateTerrain::placeBackgroundBelowBarrier(const eng::Template* background) {
    eng::SceneObject* barrier = terrainGO.empty() ? nullptr : terrainGO.back().get();
    float barrierY = barrier ? barrier->position().y : lastSegmentY();
    if (eng::SceneObject* back = spawnAt(background, barrierY - 2.0f * kSegmentStep)) prefabBack.emplace_back(back);
}

std::int32_t GenerateTerrain::drawRandomStage(std::int32_t current) {
    return nextRandomStage(eng::rng().range(0, kStageCount), current);
}

bool GenerateTerrain::tryStageBarrier(bool flag, std::int32_t stage, std::int32_t begunIn) {
    if (!flag) return false;
    std::int32_t stored = storedStage();
    // A biome entered during this run gets its barrier 10 m before the next one, a biome the run
    // began in 30 m before. With the default depths, stage 1 ends at 690 in the first case and at
    // 670 in the second.
    bool enteredThisRun = stage > 0 && begunIn != stored;
    std::int64_t margin = enteredThisRun ? 10 : 30;
    if (!depthReaches(depthNow(), std::int64_t{depthOf(stage + 1)} - margin)) return false;
    placeBarrier(templateAt(barrierPrefab, "barrierPrefab", stage));
    if (stage == kStageCount - 1) {
        // No stage follows the last one, so the next is drawn now and kept in numberMoment.
        // newTerrain stores that same number, which keeps the background and the coming ground in
        // one biome.
        numberMoment = drawRandomStage(stored);
        placeBackgroundBelowBarrier(templateAt(backgroundPrefab, "backgroundPrefab", numberMoment));
    } else {
        placeBackgroundBelowBarrier(templateAt(backgroundPrefab, "backgroundPrefab", stored + 1));
    }
    canGenerateBarrier = true;
    if (enteredThisRun) trimOldest();
    return true;
}

void GenerateTerrain::tryToChangeTerrain() {
    if (randomMode()) {
        std::int64_t n = Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0);
        // n is where the current random stage began. With n = 2500 and 600 m per stage the barrier
        // is due at 3070, or at 2470 when generateNowRandom is set. The 64-bit n keeps the sum
        // from overflowing.
        std::int64_t threshold = generateNowRandom ? n - 30 : numberToChangeRandom + n - 30;
        if (depthReaches(depthNow(), threshold)) {
            eng::logDebug(std::to_string(30 - n));
            std::int32_t stage = storedStage();
            placeBarrier(templateAt(barrierPrefabRandom, "barrierPrefabRandom", stage));
            numberMoment = drawRandomStage(stage);
            placeBackgroundBelowBarrier(templateAt(backgroundPrefab, "backgroundPrefab", numberMoment));
            canGenerateBarrier = true;
        }
        // Runs with or without a new barrier. Without one, three pieces become two before
        // generateNewTerrain appends, so its own trim is not needed.
        if (terrainGO.size() > 2) trimOldest();
        return;
    }
    std::int32_t begunIn = Stores::preferences().getInt(kChangeLevelBaseKey, 0);
    const bool flags[kStageCount] = {gramado, gelo, praia, vulcanico, extraTerrestrial};
    for (std::int32_t stage = 0; stage < kStageCount; ++stage)
        if (tryStageBarrier(flags[stage], stage, begunIn)) return;
}

void GenerateTerrain::newTerrain() {
    if (randomMode()) {
        std::int64_t n = Stores::saveFile().load<std::int32_t>(kNumberNewSavePlaceKey, 0);
        // Moves the start of the stage on by one stage length, for example from 2500 to 3100, and
        // limits it to what the store can hold.
        Stores::saveFile().save<std::int32_t>(kNumberNewSavePlaceKey, clampToStored(n + numberToChangeRandom));
        Stores::preferences().setInt(kLevelStageKey, numberMoment);
    } else if (gramado) {
        // The branches must stay one else-if chain: each sets the flag the next one tests, so
        // separate tests would run through all biomes in one call.
        gramado = false, gelo = true;
        Stores::preferences().setInt(kLevelStageKey, 1);
    } else if (gelo) {
        gelo = false, praia = true;
        Stores::preferences().setInt(kLevelStageKey, 2);
    } else if (praia) {
        praia = false, vulcanico = true;
        Stores::preferences().setInt(kLevelStageKey, 3);
    } else if (vulcanico) {
        vulcanico = false, extraTerrestrial = true;
        Stores::preferences().setInt(kLevelStageKey, 4);
    } else if (extraTerrestrial) {
        extraTerrestrial = false;
        // Leaving the fifth biome switches to random mode for good as far as this class goes; its
        // first stage counts from entry 5 of depthChangeTerrain.
        Stores::saveFile().save<bool>(kRandomTerrainsKey, true);
        Stores::saveFile().save<std::int32_t>(kNumberNewSavePlaceKey, depthOf(kStageCount));
        Stores::preferences().setInt(kLevelStageKey, numberMoment);
    }
    // Lets generateNewTerrain work again.
    canGenerateBarrier = false;
}

void GenerateTerrain::generateNewTerrainFromBarrier() {
    std::int32_t stage = storedStage();
    const eng::Template* templ = randomMode() ? templateAt(terrainPrefabRandom, "terrainPrefabRandom", stage)
                                              : templateAt(terrainPrefab, "terrainPrefab", stage);
    eng::SceneObject* segment = spawnKeepingTemplatePosition(templ);
    if (!segment) return;
    size_t n = terrainGO.size();
    eng::SceneObject* back = entry(prefabBack, 0);
    // The first segment after a barrier hangs below the background piece, and cangenerate sends
    // later ones below the last segment. With neither a background nor the flag, the segment stays
    // at its template's position.
    if (back && !cangenerate) {
        segment->setPosition(eng::Vec3(kSegmentX, back->position().y - kSegmentStep, kSegmentZ));
        cangenerate = true;
    } else if (cangenerate) {
        segment->setPosition(eng::Vec3(kSegmentX, lastSegmentY() - kSegmentStep, kSegmentZ));
    }
    terrainGO.emplace_back(segment);
    if (n > 2) trimOldest();
}

} // namespace game
