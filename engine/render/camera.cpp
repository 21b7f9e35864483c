/*
 * Turns camera settings into view and projection matrices and converts between pixels and world
 * points. The drawing path multiplies the two matrices; picking instead goes from pixel to
 * normalised coordinates, scales them by the half extents at a depth and rotates the result into
 * the world. Both paths share the aspect ratio, so the viewport size must be set before either
 * gives meaningful results.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

float Camera::aspect() const { return viewport_.y > 0.0f ? viewport_.x / viewport_.y : 1.0f; }

Vec3 Camera::forward() const { return rotation * Vec3(0.0f, 0.0f, 1.0f); }
Vec3 Camera::up() const { return rotation * Vec3(0.0f, 1.0f, 0.0f); }
Vec3 Camera::right() const { return rotation * Vec3(1.0f, 0.0f, 0.0f); }

Mat4 Camera::viewMatrix() const {
    // The camera frame is left-handed (x right, y up, z forward); GL's eye space
    // looks down -z, so mirror z after moving the world into the camera frame.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    // Example: with identity rotation and position z = -10, the world origin is at z = 10 in the
    // camera frame and at -10 in eye space, in front of GL's eye.
    return flipZ * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const float nearZ = std::max(nearPlane, 1e-4f);
    // Keeps the depth range from collapsing to zero, which would make the matrix divide by zero.
    const float farZ = std::max(farPlane, nearZ + 1e-3f);
    if (projection == ProjectionKind::Orthographic) {
        const float h = viewHalfHeight, w = viewHalfHeight * aspect();
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    return glm::perspective(fieldOfViewDegrees * kDegToRad, aspect(), nearZ, farZ);
}

Vec2 Camera::halfExtentsAt(float depth) const {
    if (projection == ProjectionKind::Orthographic) {
        return Vec2(viewHalfHeight * aspect(), viewHalfHeight);
    }
    // At 60 degrees and depth 10 this is 10 * tan(30°), about 5.77.
    const float h = depth * std::tan(fieldOfViewDegrees * kDegToRad * 0.5f);
    return Vec2(h * aspect(), h);
}

Vec2 Camera::pixelToNdc(Vec2 pixel) const {
    // In a 540x960 viewport, pixel (135, 240) becomes (-0.5, 0.5); y is negated because pixels
    // grow downwards.
    return Vec2(pixel.x / viewport_.x * 2.0f - 1.0f, 1.0f - pixel.y / viewport_.y * 2.0f);
}

Vec3 Camera::worldToScreen(const Vec3& world) const {
    const Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    const float depth = glm::dot(world - position, forward());
    // A point in the camera's plane has w = 0 in perspective; the tiny substitute avoids the
    // division by zero.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x + 1.0f) * 0.5f * viewport_.x, (1.0f - ndc.y) * 0.5f * viewport_.y, depth);
}

Vec3 Camera::screenToWorld(Vec2 pixel, float depth) const {
    const Vec2 ndc = pixelToNdc(pixel);
    const Vec2 half = halfExtentsAt(depth);
    const Vec3 local(ndc.x * half.x, ndc.y * half.y, depth);
    return position + rotation * local;
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    const Vec3 nearPoint = screenToWorld(pixel, nearPlane);
    if (projection == ProjectionKind::Orthographic) {
        // Orthographic rays are parallel, so only their origin depends on the pixel.
        return Ray{nearPoint, glm::normalize(forward())};
    }
    return Ray{nearPoint, glm::normalize(nearPoint - position)};
}

} // namespace eng
