/*
 * Lists the mesh renderer's scene fields and copies its material on creation, so setMaterial
 * leaves the shared asset untouched.
 */
#include "engine/render_scene/mesh_components.h"

namespace eng {

void MeshRenderer::describe(FieldVisitor& v) {
    v("material", materialAsset);
    v("sortOrder", sortOrder);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
}

void MeshRenderer::onCreate() {
    if (materialAsset) material_ = *materialAsset.get();
}

} // namespace eng
