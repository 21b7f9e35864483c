#pragma once
// A camera on a scene object. The object's world pose places the view; the
// main camera (the first shown one marked main, or tagged "MainCamera") is the
// one the scene is drawn with and the one pointer input is projected through.
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace eng {

class CameraComponent : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;
    float viewHalfHeight = 5.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color background{0.08f, 0.06f, 0.05f, 1.0f};
    bool main = true;

    void describe(FieldVisitor& v) override;

    // The camera math at this moment, for a viewport of that many pixels.
    Camera camera(Vec2 viewportPixels) const;
    Vec3 screenToWorld(Vec2 pixel, float depth, Vec2 viewportPixels) const;
    Vec3 worldToScreen(Vec3 world, Vec2 viewportPixels) const;
    // The world point under a pixel on the plane z = planeZ.
    Vec3 screenToPlane(Vec2 pixel, float planeZ, Vec2 viewportPixels) const;

    static CameraComponent* findMain(const Scene& scene);
};

} // namespace eng
