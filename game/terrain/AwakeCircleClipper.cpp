/*
 * Passes itself to the terrain as the clip shape; its bounds, outline and overlap answers all come
 * from the same centre and radius.
 */
#include "game/terrain/AwakeCircleClipper.h"

#include "game/terrain/ClipOutlines.h"

namespace game {

void AwakeCircleClipper::describe(eng::FieldVisitor& v) {
    v("terrain", terrain);
    v("diameter", diameter);
    v("segmentCount", segmentCount, kFewestCircleSegments, kMostCircleSegments);
}

// Set before onStart cuts, so diameter decides the size: 1.2 gives 0.6.
void AwakeCircleClipper::onCreate() { radius = diameter * 0.5f; }

void AwakeCircleClipper::onStart() {
    if (!terrain) return;
    eng::Vec3 p = object().position();
    clipPosition = eng::Vec2(p.x, p.y) - terrain->GetPositionOffset();
    terrain->ExecuteClip(*this);
}

ClipBounds AwakeCircleClipper::GetBounds() const { return CircleBounds(clipPosition, radius); }

// The outline is rebuilt in vertices_ on each call, so the next call overwrites what the last one
// returned.
const Polygon& AwakeCircleClipper::GetVertices() {
    BuildCircleOutline(clipPosition, radius, segmentCount, vertices_);
    return vertices_;
}

bool AwakeCircleClipper::CheckBlockOverlapping(eng::Vec2 p, float size) const {
    return CircleOverlapsCell(clipPosition, radius, p, size);
}

} // namespace game
