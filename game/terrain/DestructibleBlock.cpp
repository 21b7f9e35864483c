/*
 * Keeps a cell's mesh and edge colliders in step with its polygons. Creation adds the mesh
 * components; each update then recomputes the geometry, copies its arrays into the mesh and hands
 * its surface polylines to the colliders.
 */
#include "game/terrain/DestructibleBlock.h"

#include "engine/core/scene.h"

namespace game {

void DestructibleBlock::onCreate() {
    auto* filter = object().addComponent<eng::MeshHolder>();
    mesh = filter->mesh;
    mesh->markDynamic();
    auto* renderer = object().addComponent<eng::MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    meshRenderer = renderer;
}

void DestructibleBlock::SetMaterial(const eng::Material& material) {
    if (meshRenderer) meshRenderer->setMaterial(material);
}

void DestructibleBlock::UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height,
                                                       float depth) {
    geometry_.UpdateGeometryWithMoreVertices(inPolygons, width, height, depth);
    if (mesh) {
        mesh->clear(); // keeps the arrays' capacity
        mesh->assignVertices(geometry_.vertices);
        mesh->assignUvs(geometry_.uvs);
        mesh->assignTriangles(geometry_.triangles);
        // Must follow the vertex and triangle assignments, since the normals are derived from
        // both.
        mesh->recalculateNormals();
    }
    UpdateColliders(geometry_.edges);
}

// Matches the collider count to the polylines, then overwrites each one's points, so existing
// colliders are reused. Dead references must go first, or they would be counted and then
// dereferenced in the last loop.
void DestructibleBlock::UpdateColliders(const SurfacePolylines& edgesList) {
    // Forget colliders someone else destroyed.
    std::erase_if(colliders, [](const eng::Ref<eng::EdgeCollider2D>& c) { return !c || c->isBeingDestroyed(); });
    while (colliders.size() < edgesList.size()) colliders.emplace_back(object().addComponent<eng::EdgeCollider2D>());
    while (colliders.size() > edgesList.size()) {
        eng::EdgeCollider2D* surplus = colliders.back().get();
        surplus->setPoints({}); // out of the world now, not at the end of the frame
        scene().destroy(surplus);
        colliders.pop_back();
    }
    for (size_t i = 0; i < edgesList.size(); ++i) colliders[i]->setPoints(edgesList[i]);
}

} // namespace game
