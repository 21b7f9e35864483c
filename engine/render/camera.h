#pragma once
// Camera math: view and projection matrices and conversions between screen
// pixels and world points. World y points up; the camera at identity rotation
// looks along +z with x to the right, so a scene at z = 0 is seen from z < 0.
// Screen pixels have (0, 0) at the top-left corner and y growing downwards.
#include "engine/core/math.h"

namespace eng {

enum class ProjectionKind { Perspective, Orthographic };

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera {
public:
    ProjectionKind projection = ProjectionKind::Perspective;
    float fieldOfViewDegrees = 60.0f; // vertical, perspective only
    float viewHalfHeight = 5.0f; // half the visible height in world units
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Vec3 position{0.0f, 0.0f, -10.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    void setViewportSize(Vec2 pixels) { viewport_ = pixels; }
    Vec2 viewportSize() const { return viewport_; }
    float aspect() const;

    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;

    Mat4 viewMatrix() const; // world to GL eye space (eye looks down -z)
    Mat4 projectionMatrix() const; // eye space to clip space, depth -1..1
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // Pixel position, plus the distance in front of the camera along forward() as z.
    Vec3 worldToScreen(const Vec3& world) const;
    // The world point under the pixel, `depth` in front of the camera along forward().
    Vec3 screenToWorld(Vec2 pixel, float depth) const;
    // Starts on the near plane and points into the scene through the pixel.
    Ray screenPointToRay(Vec2 pixel) const;

    // World-space half extents of the view at a distance from the camera.
    Vec2 halfExtentsAt(float depth) const;

private:
    Vec2 pixelToNdc(Vec2 pixel) const;

    Vec2 viewport_{1.0f, 1.0f};
};

} // namespace eng
