/*
 * Gathers one frame's draws into lists and puts the two world lists into drawing order. Meshes and
 * quad runs take numbers from one shared counter, so draws whose other keys are equal keep the
 * order they were added in. Call sort() after the last add and before reading the world lists; UI
 * items are left as submitted.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <tuple>

namespace eng {
namespace {

ResourceId textureKey(const TextureRef& texture) { return texture ? texture->id() : 0; }

} // namespace

void RenderQueue::clear() {
    nextSequence_ = 0;
    opaque_.clear();
    blended_.clear();
    ui_.clear();
    quads_.clear();
}

void RenderQueue::addMesh(MeshItem item) {
    item.sequence = nextSequence_++;
    if (item.material.isTransparent()) {
        BlendedItem blended;
        blended.texture = item.material.texture;
        blended.sortOrder = item.sortOrder;
        blended.depth = item.depth;
        blended.sequence = item.sequence;
        blended.mesh = std::move(item);
        blended_.push_back(std::move(blended));
        return;
    }
    opaque_.push_back(std::move(item));
}

void RenderQueue::addQuads(const std::vector<QuadVertex>& corners, TextureRef texture, BlendMode blend, int sortOrder,
                           float depth) {
    // Fewer than four corners make no quad. Otherwise a leftover partial quad is dropped: 10
    // corners give 2 quads and only 8 are copied.
    if (corners.size() < 4) {
        return;
    }
    BlendedItem item;
    item.texture = std::move(texture);
    item.blend = blend;
    // Counted in quads and taken before the insert below: with 8 corners already stored, this run
    // starts at quad 2.
    item.firstQuad = static_cast<std::uint32_t>(quads_.size() / 4);
    item.quadCount = static_cast<std::uint32_t>(corners.size() / 4);
    item.sortOrder = sortOrder;
    item.depth = depth;
    item.sequence = nextSequence_++;
    quads_.insert(quads_.end(), corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(item.quadCount * 4));
    blended_.push_back(std::move(item));
}

void RenderQueue::sort() {
    // Grouping by shader then texture keeps state changes low; the sequence keeps ties stable.
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshItem& a, const MeshItem& b) {
        return std::tuple(a.sortOrder, static_cast<int>(a.material.shader), textureKey(a.material.texture),
                          a.sequence) <
            std::tuple(b.sortOrder, static_cast<int>(b.material.shader), textureKey(b.material.texture), b.sequence);
    });
    // Farther first, so nearer blended items cover them.
    std::sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) {
        // Negating depth lets an ascending sort put depth 10 (-10) ahead of depth 2 (-2).
        return std::tuple(a.sortOrder, -a.depth, a.sequence) < std::tuple(b.sortOrder, -b.depth, b.sequence);
    });
}

} // namespace eng
