/*
 * Owns the block objects of one terrain piece and lets a TerrainGrid drive them. On start it
 * creates the grid and runs a sequence that builds the blocks; later cuts go to the same grid. The
 * grid calls back through the private ITerrainBlocks methods to create a block, read its polygons
 * or update its geometry, each time by cell index.
 */
#include "game/terrain/DestructibleTerrain.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace game {

void DestructibleTerrain::describe(eng::FieldVisitor& v) {
    v("SandMaterial", SandMaterial);
    v("RockMaterial", RockMaterial);
    v("SilverMaterial", SilverMaterial);
    v("GoldMaterial", GoldMaterial);
    v("blockSize", blockSize);
    v("simplifyEpsilonPercent", simplifyEpsilonPercent);
    v("resolutionX", resolutionX);
    v("resolutionY", resolutionY);
    v("depth", depth);
    v("sandTag", sandTag);
    v("rockTag", rockTag);
    v("silverTag", silverTag);
    v("goldTag", goldTag);
    v("chance1To100Rock", chance1To100Rock);
    v("chance1To100Silver", chance1To100Silver);
    v("chance1To100Gold", chance1To100Gold);
    v("geneDiamonds", geneDiamonds);
}

void DestructibleTerrain::onStart() {
    // Comes first: the sizes below and the Initialize sequence all read the grid.
    grid_ = std::make_unique<TerrainGrid>(blockSize, resolutionX, resolutionY, simplifyEpsilonPercent);
    width = grid_->width();
    height = grid_->height();
    grid_->ApplyEpsilon();
    blockSizeScaled = grid_->blockSizeScaled();
    startSequence(Initialize());
}

eng::Sequence DestructibleTerrain::Initialize() {
    // Build calls CreateBlock, which writes to blocks by index, so a slot for each cell must exist
    // beforehand.
    blocks.assign(static_cast<size_t>(grid_->blockCount()), {});
    grid_->Build(*this);
    // Real time: the pickups come a frame later even while the game is paused.
    co_await eng::waitRealSeconds(0.001);
    if (geneDiamonds) geneDiamonds->DiamondNow();
}

// The x and y to subtract from a world point to reach the frame in which clips are given.
eng::Vec2 DestructibleTerrain::GetPositionOffset() const {
    eng::Vec3 p = object().position();
    return {p.x, p.y};
}

void DestructibleTerrain::ExecuteClip(IClip& clip) {
    if (!grid_) return;
    grid_->ExecuteClip(clip, *this);
}

DestructibleBlock* DestructibleTerrain::CreateBlockObject() {
    // The upper bound is exclusive, so r runs from 1 to 100.
    std::int32_t r = eng::rng().range(1, 101);
    BlockKind kind = TerrainGrid::ChooseBlockKind(r, chance1To100Rock, chance1To100Silver, chance1To100Gold);
    const char* name = "DestructableBlock";
    // Sand is the default: the switch replaces name, tag and materials together for the other
    // kinds.
    const std::string* tag = &sandTag;
    const std::vector<eng::AssetRef<eng::Material>>* materials = &SandMaterial;
    switch (kind) {
        case BlockKind::Rock:
            name = "RockBlock", tag = &rockTag, materials = &RockMaterial;
            break;
        case BlockKind::Silver:
            name = "SilverBlock", tag = &silverTag, materials = &SilverMaterial;
            break;
        case BlockKind::Gold:
            name = "GoldBlock", tag = &goldTag, materials = &GoldMaterial;
            break;
        case BlockKind::Sand:
            break;
    }
    eng::SceneObject* o = scene().createObject(name, &object());
    // A zero local position puts the block at the terrain's own origin, so all blocks share one
    // coordinate frame.
    o->setLocalPosition(eng::Vec3(0.0f));
    o->setTag(*tag);
    auto* block = o->addComponent<DestructibleBlock>();
    // With an empty list or an unset entry the block is still created, just without a material
    // assigned here.
    if (!materials->empty()) {
        int pick = eng::rng().range(0, static_cast<int>(materials->size()));
        if (const eng::Material* m = (*materials)[static_cast<size_t>(pick)].get()) block->SetMaterial(*m);
    }
    return block;
}

void DestructibleTerrain::CreateBlock(std::int32_t index) { blocks[static_cast<size_t>(index)] = CreateBlockObject(); }

const PolygonSet& DestructibleTerrain::BlockPolygons(std::int32_t index) const {
    // Static because a reference is returned: it must outlive the call when the block is gone, and
    // the cell then reads as having no polygons.
    static const PolygonSet none;
    DestructibleBlock* b = blocks[static_cast<size_t>(index)].get();
    return b ? b->Polygons() : none;
}

void DestructibleTerrain::UpdateBlockGeometry(std::int32_t index, const PolygonSet& inPolygons) {
    if (DestructibleBlock* b = blocks[static_cast<size_t>(index)].get())
        b->UpdateGeometryWithMoreVertices(inPolygons, width, height, depth);
}

} // namespace game
