#pragma once
// One cell of a terrain piece: its integer shape, the mesh drawn from it and one
// edge collider per surface polyline, all rebuilt after every cut.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics_scene/colliders_2d.h"
#include "engine/render/mesh.h"
#include "engine/render_scene/mesh_components.h"
#include "game/terrain/BlockGeometry.h"

namespace game {

class DestructibleBlock : public eng::Component {
public:
    std::vector<eng::Ref<eng::EdgeCollider2D>> colliders;
    std::shared_ptr<eng::Mesh> mesh;
    eng::Ref<eng::MeshRenderer> meshRenderer;

    void onCreate() override;

    const PolygonSet& Polygons() const { return geometry_.polygons; }
    void SetMaterial(const eng::Material& material);
    // Reads BlockSimplification's shared parameters: the terrain sets them first.
    void UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height, float depth);
    void UpdateColliders(const SurfacePolylines& edgesList);

private:
    BlockGeometry geometry_;
};

} // namespace game
