#include "game/terrain/BlockSimplification.h"

#include "game/terrain/RingCrossing.h"
#include "game/terrain/VectorEx.h"

namespace game {
namespace {

// Hands out the polyline at index used (reusing an existing list's capacity) and
// counts it as used.
std::vector<eng::Vec2>& nextPolyline(SurfacePolylines& edges, std::size_t& used) {
    if (used == edges.size()) {
        edges.emplace_back();
    }
    std::vector<eng::Vec2>& polyline = edges[used++];
    polyline.clear();
    return polyline;
}

// Builds surface polylines in place inside the caller's list: the run being filled is
// always edges[used], committed by advancing used once it has two points.
class PolylineSplitter {
public:
    PolylineSplitter(SurfacePolylines& edges, std::size_t& used)
        : edges_(edges), used_(used), run_(&nextPolyline(edges, used)) {}

    void endRun() {
        if (run_->size() >= 2) {
            run_ = &nextPolyline(edges_, used_);
        } else {
            run_->clear();
        }
    }

    void add(eng::Vec2 p) { run_->push_back(p); }

    // The run in progress was claimed up front; give it back unless it qualifies.
    void finish() {
        if (run_->size() < 2) {
            run_->clear();
            --used_;
        }
    }

private:
    SurfacePolylines& edges_;
    std::size_t& used_;
    std::vector<eng::Vec2>* run_;
};

// Removal marks are scratch space; keeping them between calls avoids an allocation per ring.
std::vector<std::int32_t>& removalMarks(std::size_t count) {
    thread_local std::vector<std::int32_t> marks;
    marks.assign(count, 0);
    return marks;
}

} // namespace

std::optional<Polygon> BlockSimplification::Execute(const Polygon& inPolygon, SurfacePolylines& outEdges) {
    Polygon out;
    std::size_t used = outEdges.size();
    const bool kept = ExecuteInto(inPolygon, out, outEdges, used);
    outEdges.resize(used);
    if (!kept) {
        return std::nullopt;
    }
    return out;
}

bool BlockSimplification::ExecuteInto(const Polygon& inPolygon, Polygon& out, SurfacePolylines& outEdges,
                                      std::size_t& usedEdges) {
    const auto n = static_cast<std::int32_t>(inPolygon.size());
    if (n < 2) {
        return false;
    }

    std::vector<std::int32_t>& mask = removalMarks(inPolygon.size());
    std::int32_t removeCount = 0;
    if (epsilon > 0) {
        RamerDouglasPeucker(inPolygon, mask, 0, n - 1, removeCount);
    }

    thread_local std::vector<std::int32_t> sourceIndex;
    sourceIndex.clear();
    out.clear();
    out.reserve(static_cast<std::size_t>(n - removeCount));
    for (std::int32_t i = 0; i < n; ++i) {
        if (mask[static_cast<std::size_t>(i)] != 1) {
            out.push_back(inPolygon[static_cast<std::size_t>(i)]);
            sourceIndex.push_back(i);
        }
    }
    // On thin slivers a shortcut can cut across the ring, which would break the mesh
    // and the next cut; such a ring is kept whole instead.
    if (removeCount > 0 && ChordsCrossRing(out, sourceIndex)) {
        out.assign(inPolygon.begin(), inPolygon.end());
    }

    // A segment whose two ends share a side bit lies on the cell border and splits the runs.
    const std::size_t m = out.size();
    PolylineSplitter splitter(outEdges, usedEdges);
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t prev = (i + m - 1) % m;
        if ((GetMask(out[i]) & GetMask(out[prev])) != 0) {
            splitter.endRun();
        }
        splitter.add(VectorEx::ToVector2f(out[i]));
    }
    if ((GetMask(out[0]) & GetMask(out[m - 1])) != 0) {
        splitter.endRun();
    }
    splitter.add(VectorEx::ToVector2f(out[0]));
    splitter.finish();
    return true;
}

void BlockSimplification::RamerDouglasPeucker(const Polygon& inPolygon, std::vector<std::int32_t>& mask, std::int32_t a,
                                              std::int32_t b, std::int32_t& removeCount) {
    if (b - a < 2) {
        return;
    }
    const VectorEx::Line line(inPolygon[static_cast<std::size_t>(a)], inPolygon[static_cast<std::size_t>(b)]);

    float maxDistance = 0.0f;
    std::int32_t farthest = a + 1;
    for (std::int32_t i = a + 1; i < b; ++i) {
        const float distance = line.GetDistance(inPolygon[static_cast<std::size_t>(i)]);
        if (distance > maxDistance) {
            maxDistance = distance;
            farthest = i;
        }
    }

    if (maxDistance > static_cast<float>(epsilon)) {
        RamerDouglasPeucker(inPolygon, mask, a, farthest, removeCount);
        RamerDouglasPeucker(inPolygon, mask, farthest, b, removeCount);
        return;
    }
    for (std::int32_t i = a + 1; i < b; ++i) {
        if (PointNotLieOnEdges(inPolygon[static_cast<std::size_t>(i)])) {
            mask[static_cast<std::size_t>(i)] = 1;
            ++removeCount;
        }
    }
}

std::int32_t BlockSimplification::GetMask(const IntPoint& p) {
    std::int32_t mask = 0;
    if (p.X == currentLowerPoint.X) {
        mask += kLeft;
    }
    if (p.X == currentUpperPoint.X) {
        mask += kRight;
    }
    if (p.Y == currentLowerPoint.Y) {
        mask += kBottom;
    }
    if (p.Y == currentUpperPoint.Y) {
        mask += kTop;
    }
    return mask;
}

bool BlockSimplification::PointNotLieOnEdges(const IntPoint& p) {
    return currentLowerPoint.X + epsilon < p.X && p.X < currentUpperPoint.X - epsilon &&
        currentLowerPoint.Y + epsilon < p.Y && p.Y < currentUpperPoint.Y - epsilon;
}

} // namespace game
