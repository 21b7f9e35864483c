/*
 * Two clips that differ in when their outline is built: the circle makes it anew from its public
 * fields on each GetVertices call, while the capsule makes it in Set, together with the line that
 * answers the overlap test.
 */
#pragma once
// Plain clip shapes for driving a grid in tests: a circle and a capsule, answering the
// overlap test the way the game's clippers do.
#include <cstdint>

#include "game/terrain/ClipOutlines.h"
#include "game/terrain/IClip.h"

namespace game::testing {

class CircleClip : public IClip {
public:
    eng::Vec2 centre{0.0f, 0.0f};
    float radius = 0.6f;
    std::int32_t segmentCount = 10;

    ClipBounds GetBounds() const override { return CircleBounds(centre, radius); }
    const Polygon& GetVertices() override {
        BuildCircleOutline(centre, radius, segmentCount, outline_);
        // The reference is to the member, so the next call overwrites what an earlier caller still
        // holds.
        return outline_;
    }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override {
        return CircleOverlapsCell(centre, radius, p, size);
    }

private:
    Polygon outline_;
};

class CapsuleClip : public IClip {
public:
    float radius = 0.6f;
    std::int32_t segmentCount = 10;

    // Call this again after changing radius or segmentCount. The outline keeps the values of this
    // moment, while the bounds and the overlap test read the radius anew and would no longer match
    // it.
    void Set(eng::Vec2 begin, eng::Vec2 end) {
        begin_ = begin;
        end_ = end;
        line_ = BuildCapsuleOutline(begin, end, radius, segmentCount, outline_);
    }

    ClipBounds GetBounds() const override { return CapsuleBounds(begin_, end_, radius); }
    const Polygon& GetVertices() override { return outline_; }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override { return line_.Overlaps(p, radius, size); }

private:
    eng::Vec2 begin_{0.0f, 0.0f};
    eng::Vec2 end_{0.0f, 0.0f};
    TouchLineOverlapCheck line_;
    Polygon outline_;
};

} // namespace game::testing
