#pragma once
// One rectangular piece of destructible ground: a grid of blocks, each of sand,
// rock, silver or gold, that any clip shape can cut through ExecuteClip.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "engine/render_scene/render_assets.h"
#include "game/terrain/DestructibleBlock.h"
#include "game/terrain/DiamondPlacer.h"
#include "game/terrain/IClip.h"
#include "game/terrain/ITerrainBlocks.h"
#include "game/terrain/TerrainGrid.h"

namespace game {

class DestructibleTerrain : public eng::Component, private ITerrainBlocks {
public:
    std::vector<eng::AssetRef<eng::Material>> SandMaterial, RockMaterial, SilverMaterial, GoldMaterial;
    float blockSize = 1.0f;
    std::int64_t blockSizeScaled = 0;
    float simplifyEpsilonPercent = 2.0f;
    std::int32_t resolutionX = 10;
    std::int32_t resolutionY = 10;
    float depth = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<eng::Ref<DestructibleBlock>> blocks;
    std::string sandTag = "BlockSand", rockTag = "BlockRock", silverTag = "BlockSilver", goldTag = "BlockGold";
    std::int32_t chance1To100Rock = 30, chance1To100Silver = 40, chance1To100Gold = 45;
    eng::Ref<DiamondPlacer> geneDiamonds;

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    eng::Vec2 GetPositionOffset() const;
    // Cuts the clip outline out of every block it may touch. Before the grid is
    // built (this terrain has not started yet) a clip does nothing.
    void ExecuteClip(IClip& clip);
    bool isBuilt() const { return grid_ != nullptr; }

private:
    eng::Sequence Initialize();
    DestructibleBlock* CreateBlockObject();
    void CreateBlock(std::int32_t index) override;
    const PolygonSet& BlockPolygons(std::int32_t index) const override;
    void UpdateBlockGeometry(std::int32_t index, const PolygonSet& inPolygons) override;

    std::unique_ptr<TerrainGrid> grid_;
};

} // namespace game
