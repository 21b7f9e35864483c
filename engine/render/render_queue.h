#pragma once
// One frame's draw list, in the order the GPU will see it: the opaque world
// (depth tested) by sort order then by material state, then blended world items
// by sort order and back to front, then the UI in submission order. Pure data,
// so the ordering rules are checked without a GPU.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_commands.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Rgba8 color;
};

struct MeshItem {
    const Mesh* mesh = nullptr; // must outlive the frame
    Material material;
    Mat4 model{1.0f};
    int sortOrder = 0;
    float depth = 0.0f; // distance from the camera along its forward axis
    std::uint64_t sequence = 0;
};

// Blended items are either a mesh or a run of quads in the frame's quad array.
struct BlendedItem {
    std::optional<MeshItem> mesh;
    TextureRef texture;
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    int sortOrder = 0;
    float depth = 0.0f;
    std::uint64_t sequence = 0;
};

// A UI image or rect (both use the same shader), or a clip change.
struct UiItem {
    enum class Kind { Shape, PushClip, PopClip };
    Kind kind = Kind::Shape;
    UiRect rect; // shape geometry and colours
    TextureRef texture; // images and text
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    ImageFill fill = ImageFill::None;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;
    Vec4 clip{0.0f}; // x, y, width, height for PushClip
};

class RenderQueue {
public:
    void clear();

    void addMesh(MeshItem item);
    // Appends quads and records them as one blended item.
    void addQuads(const std::vector<QuadVertex>& corners, TextureRef texture, BlendMode blend, int sortOrder,
                  float depth);
    void addUi(UiItem item) { ui_.push_back(std::move(item)); }

    // Puts both world lists in drawing order.
    void sort();

    const std::vector<MeshItem>& opaque() const { return opaque_; }
    const std::vector<BlendedItem>& blended() const { return blended_; }
    const std::vector<UiItem>& ui() const { return ui_; }
    // Four corners per quad: bottom-left, bottom-right, top-right, top-left.
    const std::vector<QuadVertex>& quadVertices() const { return quads_; }

private:
    std::uint64_t nextSequence_ = 0;
    std::vector<MeshItem> opaque_;
    std::vector<BlendedItem> blended_;
    std::vector<UiItem> ui_;
    std::vector<QuadVertex> quads_;
};

} // namespace eng
