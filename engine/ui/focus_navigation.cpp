/*
 * Pure arithmetic on indices and rectangles; both functions return -1 when there is nowhere to go,
 * which callers must check before indexing.
 */
#include "engine/ui/focus_navigation.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace eng {

namespace {
// Centres closer than this along the direction count as level with each other.
constexpr float kLevelPixels = 1.0f;
constexpr float kSidewaysWeight = 2.0f;
} // namespace

int stepInOrder(int count, int current, int step) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) current = step >= 0 ? -1 : 0;
    int next = (current + step) % count;
    return next < 0 ? next + count : next;
}

int nearestInDirection(const std::vector<ScreenRect>& rects, int current, Vec2 direction) {
    if (current < 0 || current >= static_cast<int>(rects.size())) return -1;
    float length = glm::length(direction);
    if (length <= 0.0f) return -1;
    Vec2 ahead = direction / length;
    Vec2 side(-ahead.y, ahead.x);
    Vec2 from = rects[static_cast<size_t>(current)].center();

    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (static_cast<int>(i) == current) continue;
        Vec2 to = rects[i].center() - from;
        float along = glm::dot(to, ahead);
        if (along < kLevelPixels) continue;
        // An entry 100 ahead scores 100 and beats one 60 ahead but 30 aside, which scores 120. On
        // equal scores the earlier entry stays.
        float score = along + kSidewaysWeight * std::abs(glm::dot(to, side));
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace eng
