/*
 * Holds the distance formulas, the colour helpers and the one pixel write behind the canvas's
 * painting. A shape's distance decides the coverage and a shade gives the colour; blend() then
 * lays that over what earlier calls left, so the order of paint calls is the order of layers.
 */
#include "game/workshop_art/ShapeCanvas.h"

namespace game::art {

float circleDistance(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float boxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius) {
    // The abs folds the box so that one corner stands for all four. Its half size shrinks by the
    // corner radius, which the return takes off again, so rounding does not enlarge the box.
    Vec2 q = glm::abs(p - centre) - halfSize + Vec2(cornerRadius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float capsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float triangleDistance(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    Vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    Vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    Vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    // The sign of the winding, which lets the corners come in either order.
    float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
    Vec2 d = glm::min(glm::min(Vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                               Vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                      Vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

Vec2 rotated(Vec2 p, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return Vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

float ellipseDistance(Vec2 p, Vec2 centre, Vec2 radii, float angle) {
    Vec2 q = rotated(p - centre, -angle) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

Color mix(Color a, Color b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Color shaded(Color c, float amount) {
    Color target = amount >= 0.0f ? Color(1.0f, 1.0f, 1.0f, c.a) : Color(0.0f, 0.0f, 0.0f, c.a);
    return mix(c, target, std::abs(amount));
}

void ShapeCanvas::blend(int x, int y, Color c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0.0f) return;
    Color under = eng::toColor(image_.pixel(x, y));
    float outA = a + under.a * (1.0f - a);
    Color out(0.0f);
    if (outA > 0.0f) {
        // The sum is weighted by alpha, and dividing by outA undoes that: half-covered white on an
        // empty pixel gives 0.5 / 0.5 = 1, still white and not grey.
        eng::Vec4 rgb =
            (eng::Vec4(c.r, c.g, c.b, 0.0f) * a + eng::Vec4(under.r, under.g, under.b, 0.0f) * under.a * (1.0f - a)) /
            outA;
        out = Color(rgb.r, rgb.g, rgb.b, outA);
    }
    image_.setPixel(x, y, out);
}

} // namespace game::art
