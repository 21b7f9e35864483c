#pragma once
// Plain description of a shape to attach to a body. The offset places the shape
// in the body's frame, so a collider that sits on a child object keeps its
// local position and angle relative to the body.
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

enum class ShapeKind { Box, Circle, Edge };

struct ShapeDef {
    Vec2 offset{0.0f, 0.0f};
    float offsetAngle = 0.0f; // radians
    float friction = 0.4f;
    float restitution = 0.0f;
    float density = 1.0f; // ignored by edges, which have no area
    bool trigger = false; // reports overlaps, never pushes
    // Edges only: collide from the right of each segment's direction only, with
    // smooth junctions between segments. Two-sided edges may catch on junctions.
    bool oneSidedEdge = false;
    // Which shapes meet at all: two shapes touch (or overlap, for triggers) only
    // when each one's layers include a layer the other meets. By default every
    // shape is on layer 1 and meets every layer.
    uint16_t layers = 1;
    uint16_t meetsLayers = 0xFFFF;
    uint64_t userData = 0;
};

} // namespace eng
