/*
 * Submits meshes, quads and UI items to a queue and checks the order in which they come back.
 * Opaque meshes are grouped by state, blended items go from far to near, and UI items stay as
 * submitted. The sequence number given to each item on submission tells the tests which one ended
 * up where.
 */
#include "engine/render/render_queue.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

std::vector<QuadVertex> oneQuad() { return std::vector<QuadVertex>(4, QuadVertex{Vec3(0), Vec2(0), Rgba8{}}); }

TEST(RenderQueue, OpaqueMeshesSortBySortOrderThenShaderThenTexture) {
    // The items keep a pointer to this mesh, so it is declared before the queue and outlives it.
    const Mesh mesh;
    const TextureRef t1 = Texture::create(Image(1, 1)), t2 = Texture::create(Image(1, 1));
    RenderQueue queue;
    auto add = [&](int sortOrder, ShaderKind shader, TextureRef texture) {
        MeshItem item;
        item.mesh = &mesh;
        item.material.shader = shader;
        item.material.texture = std::move(texture);
        item.sortOrder = sortOrder;
        queue.addMesh(item);
    };
    add(1, ShaderKind::Lit, t1); // 0
    add(0, ShaderKind::Unlit, t1); // 1
    add(0, ShaderKind::Lit, t2); // 2
    add(0, ShaderKind::Lit, t1); // 3
    add(0, ShaderKind::Lit, t2); // 4: same state as 2, keeps submission order after it
    queue.sort();
    std::vector<std::uint64_t> order;
    for (const MeshItem& item : queue.opaque()) {
        order.push_back(item.sequence);
    }
    // In sort order 0 the Lit items come first, 3 with t1 and then 2 and 4 with t2, followed by
    // the Unlit item 1. Item 0 has sort order 1 and goes last despite being submitted first.
    EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 2, 4, 1, 0}));
}

TEST(RenderQueue, BlendedItemsSortBySortOrderThenFarthestFirst) {
    RenderQueue queue;
    queue.addQuads(oneQuad(), nullptr, BlendMode::Alpha, 0, 5.0f); // 0
    queue.addQuads(oneQuad(), nullptr, BlendMode::Alpha, 0, 20.0f); // 1
    queue.addQuads(oneQuad(), nullptr, BlendMode::Alpha, -1, 1.0f); // 2
    const Mesh mesh;
    MeshItem glass;
    glass.mesh = &mesh;
    glass.material.transparent = true;
    glass.depth = 10.0f;
    queue.addMesh(glass); // 3
    queue.sort();
    EXPECT_TRUE(queue.opaque().empty()) << "transparent materials are drawn with the blended items";
    std::vector<std::uint64_t> order;
    for (const BlendedItem& item : queue.blended()) {
        order.push_back(item.sequence);
    }
    // Item 2 leads because of its sort order of -1, though it is the nearest. The rest go by
    // depth: 20, 10, 5. Meshes and quads share one sequence counter, so the glass is number 3.
    EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 1, 3, 0}));
}

TEST(RenderQueue, QuadRunsPointAtTheirOwnCorners) {
    RenderQueue queue;
    std::vector<QuadVertex> two(8, QuadVertex{Vec3(1), Vec2(0), Rgba8{}});
    queue.addQuads(oneQuad(), nullptr, BlendMode::Alpha, 0, 0.0f);
    queue.addQuads(two, nullptr, BlendMode::Additive, 0, 0.0f);
    queue.addQuads({}, nullptr, BlendMode::Alpha, 0, 0.0f); // nothing to draw: ignored
    ASSERT_EQ(queue.blended().size(), 2u);
    // Counted in quads, not vertices: quad 1 begins at vertex 1 * 4 = 4, which is the corner
    // checked below.
    EXPECT_EQ(queue.blended()[1].firstQuad, 1u);
    EXPECT_EQ(queue.blended()[1].quadCount, 2u);
    EXPECT_EQ(queue.quadVertices().size(), 12u);
    EXPECT_EQ(queue.quadVertices()[4].position, Vec3(1));
}

TEST(RenderQueue, UiKeepsSubmissionOrderThroughSorting) {
    RenderQueue queue;
    for (int i = 0; i < 5; ++i) {
        UiItem item;
        // The x position serves as a tag for the submission index.
        item.rect.position = Vec2(static_cast<float>(i));
        queue.addUi(item);
    }
    queue.sort();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(queue.ui()[static_cast<std::size_t>(i)].rect.position.x, static_cast<float>(i));
    }
}

} // namespace
} // namespace eng
