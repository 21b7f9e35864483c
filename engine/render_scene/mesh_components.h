#pragma once
// A mesh shown on a scene object: the filter holds the mesh, the renderer draws
// it with a material at the object's world transform.
#include <memory>

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render_scene/render_assets.h"

namespace eng {

class MeshHolder : public Component {
public:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

class MeshRenderer : public Component {
public:
    AssetRef<Material> materialAsset; // from scene data
    int sortOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

    void describe(FieldVisitor& v) override;
    void onCreate() override;

    const Material& material() const { return material_; }
    void setMaterial(const Material& material) { material_ = material; }

private:
    Material material_;
};

} // namespace eng
