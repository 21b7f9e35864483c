/*
 * Turns a camera component and its object's pose into the Camera value that does the projection
 * math. That value is built afresh for each call, so a moved object or changed field counts at
 * once and nothing needs invalidating.
 */
#include "engine/render_scene/camera_component.h"

#include <cmath>

#include "engine/core/scene.h"

namespace eng {

void CameraComponent::describe(FieldVisitor& v) {
    v("orthographic", orthographic);
    v("fieldOfView", fieldOfView);
    v("viewHalfHeight", viewHalfHeight);
    v("nearPlane", nearPlane);
    v("farPlane", farPlane);
    v("background", background);
    v("main", main);
}

Camera CameraComponent::camera(Vec2 viewportPixels) const {
    Camera c;
    c.projection = orthographic ? ProjectionKind::Orthographic : ProjectionKind::Perspective;
    c.fieldOfViewDegrees = fieldOfView;
    c.viewHalfHeight = viewHalfHeight;
    c.nearPlane = nearPlane;
    c.farPlane = farPlane;
    c.position = object().position();
    c.rotation = object().rotation();
    c.setViewportSize(viewportPixels);
    return c;
}

Vec3 CameraComponent::screenToWorld(Vec2 pixel, float depth, Vec2 viewportPixels) const {
    return camera(viewportPixels).screenToWorld(pixel, depth);
}

Vec3 CameraComponent::worldToScreen(Vec3 world, Vec2 viewportPixels) const {
    return camera(viewportPixels).worldToScreen(world);
}

// Follows the pixel's ray to where its z equals planeZ: from z = 10 with direction z = -0.5, the
// plane z = 0 gives t = 20. A negative t is accepted and yields a point behind the ray's origin.
Vec3 CameraComponent::screenToPlane(Vec2 pixel, float planeZ, Vec2 viewportPixels) const {
    Ray ray = camera(viewportPixels).screenPointToRay(pixel);
    // A ray almost parallel to the plane would divide by nearly zero, so its origin is returned
    // instead.
    if (std::abs(ray.direction.z) < 1e-6f) return ray.origin;
    float t = (planeZ - ray.origin.z) / ray.direction.z;
    return ray.at(t);
}

// Inactive cameras are skipped. With no marked or tagged camera the first active one is used, and
// null means there is none.
CameraComponent* CameraComponent::findMain(const Scene& scene) {
    CameraComponent* fallback = nullptr;
    for (CameraComponent* c : scene.findComponents<CameraComponent>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->main || c->object().compareTag("MainCamera")) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

} // namespace eng
