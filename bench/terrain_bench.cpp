// The terrain cut's polygon difference on a drill's real sequence of cells, with Clipper
// (what the game uses) and with GEOS for comparison, plus the block geometry rebuild.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include "engine/core/log.h"
#include "game/terrain/BlockGeometry.h"
#include "game/terrain/ClipOutlines.h"
#include "game/terrain/TerrainGrid.h"

namespace {

using namespace game;

// The drill: a 10-point circle of radius 1.2 going down through a 10 x 10 grid of unit
// blocks with a slight sway, cutting every 0.05 units of travel.
class DrillClip : public IClip {
public:
    eng::Vec2 centre{0.0f, 0.0f};
    static constexpr float kRadius = 1.2f;

    ClipBounds GetBounds() const override { return CircleBounds(centre, kRadius); }
    const Polygon& GetVertices() override {
        // Rebuilt from the current centre at each call. RecordingBlocks copies the outline member
        // directly, so a recorded clip is whatever the latest call here left in it.
        BuildCircleOutline(centre, kRadius, 10, outline);
        return outline;
    }
    bool CheckBlockOverlapping(eng::Vec2 p, float size) const override {
        return CircleOverlapsCell(centre, kRadius, p, size);
    }

    Polygon outline;
};

// One polygon difference: the cell's column and row, its rings before the cut, the drill outline
// taken away, and the rings the terrain handed back. Coordinates are Clipper integers, not world
// units.
struct RecordedCut {
    std::int32_t x;
    std::int32_t y;
    PolygonSet subject;
    Polygon clip;
    PolygonSet result;
};

// Plays the drill through real blocks and records every difference the terrain asks for.
class RecordingBlocks : public ITerrainBlocks {
public:
    // The grid and the drill are held by reference and must outlive this object. One BlockGeometry
    // per cell is made up front, which is why CreateBlock has nothing to do.
    RecordingBlocks(const TerrainGrid& grid, const DrillClip& drill)
        : grid_(grid), drill_(drill), blocks_(static_cast<std::size_t>(grid.blockCount())) {}

    void CreateBlock(std::int32_t) override {}
    const PolygonSet& BlockPolygons(std::int32_t index) const override {
        // Opens a record with copies of the rings and the outline, since both change as the drill
        // moves on. The list is mutable because this override is const. With ten columns, index 57
        // becomes x 7, y 5. The result stays empty until UpdateBlockGeometry fills it.
        cuts.push_back({index % grid_.resolutionX(),
                        index / grid_.resolutionX(),
                        blocks_[static_cast<std::size_t>(index)].polygons,
                        drill_.outline,
                        {}});
        return blocks_[static_cast<std::size_t>(index)].polygons;
    }
    void UpdateBlockGeometry(std::int32_t index, const PolygonSet& inPolygons) override {
        // The new rings go to the latest record, which relies on a block being updated after its
        // own polygons were asked for and before another block's are. The flag keeps updates made
        // while the grid is built out of the records.
        if (!cuts.empty() && recording) {
            cuts.back().result = inPolygons;
        }
        blocks_[static_cast<std::size_t>(index)].UpdateGeometryWithMoreVertices(inPolygons, grid_.width(),
                                                                                grid_.height(), 1.0f);
    }

    bool recording = false;
    mutable std::vector<RecordedCut> cuts;

private:
    const TerrainGrid& grid_;
    const DrillClip& drill_;
    std::vector<BlockGeometry> blocks_;
};

const std::vector<RecordedCut>& drillSequence() {
    // Played once, on the first call, and kept for the rest of the process, so both difference
    // benchmarks work on identical input and recording stays outside their timed loops.
    static const std::vector<RecordedCut> sequence = [] {
        TerrainGrid grid(1.0f, 10, 10, 2.0f);
        DrillClip drill;
        RecordingBlocks blocks(grid, drill);
        // The blocks must have their starting shapes before the first cut, and recording is turned
        // on after that.
        grid.Build(blocks);
        blocks.recording = true;
        // About 248 positions. With radius 1.2 the circle's lowest reach starts at 11.2 - 1.2 =
        // 10, the height of ten unit rows, and the circle ends just about below 0. The centre
        // sways between 4.7 and 5.3.
        for (float y = 11.2f; y > -1.2f; y -= 0.05f) {
            drill.centre = {5.0f + 0.3f * std::sin(y * 1.1f), y};
            grid.ExecuteClip(drill, blocks);
        }
        return blocks.cuts;
    }();
    return sequence;
}

void reportPerDifference(benchmark::State& state, std::size_t differences) {
    state.counters["differences"] = static_cast<double>(differences);
    // The count is multiplied by the iterations, divided by the time and then inverted, which
    // leaves seconds per difference: 500 differences in a pass of 1 ms show as 2 microseconds.
    state.counters["per_difference"] = benchmark::Counter(
        static_cast<double>(differences), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CutDifferenceClipper(benchmark::State& state) {
    const auto& sequence = drillSequence();
    PolygonSet result;
    for (auto _ : state) {
        for (const RecordedCut& cut : sequence) {
            TerrainGrid::Difference(cut.subject, cut.clip, result);
            benchmark::DoNotOptimize(result.data());
        }
    }
    reportPerDifference(state, sequence.size());
}
BENCHMARK(BM_CutDifferenceClipper)->Unit(benchmark::kMicrosecond);

// GEOS works on polygons with holes, so the block's rings are regrouped: outer rings are
// counter-clockwise, holes clockwise and assigned to the outer ring around them.
class Geos {
public:
    // Every GEOS call below takes this context. Copying is deleted because two owners would finish
    // the same handle twice.
    Geos() : context_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(context_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    GEOSGeometry* ring(const Polygon& points) const {
        GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(context_, static_cast<unsigned>(points.size() + 1), 2);
        // GEOS wants a closed ring, so the loop runs one past the end and the modulo brings back
        // the first point: a triangle yields four coordinates. The points must not be empty, as
        // their count is the divisor. The finished ring owns the sequence.
        for (std::size_t i = 0; i <= points.size(); ++i) {
            const IntPoint& p = points[i % points.size()];
            GEOSCoordSeq_setXY_r(context_, sequence, static_cast<unsigned>(i), static_cast<double>(p.X),
                                 static_cast<double>(p.Y));
        }
        return GEOSGeom_createLinearRing_r(context_, sequence);
    }

    GEOSGeometry* polygonSet(const PolygonSet& rings) const {
        std::vector<const Polygon*> outers;
        std::vector<const Polygon*> holes;
        for (const Polygon& r : rings) {
            // Fewer than three points enclose no area and could not form a valid GEOS ring.
            if (r.size() >= 3) {
                (ClipperLib::Orientation(r) ? outers : holes).push_back(&r);
            }
        }
        std::vector<GEOSGeometry*> polygons;
        for (const Polygon* outer : outers) {
            std::vector<GEOSGeometry*> inner;
            for (const Polygon* hole : holes) {
                // The hole's first point decides. PointInPolygon gives 0 for outside and -1 for on
                // the edge, so a hole that touches its outer ring there still counts as inside.
                if (ClipperLib::PointInPolygon(hole->front(), *outer) != 0) {
                    inner.push_back(ring(*hole));
                }
            }
            // The polygon takes over the outer ring and the holes, but not the array that lists
            // them, so the local vector may go. The collection below treats its polygons the same
            // way, and destroying it frees everything.
            polygons.push_back(
                GEOSGeom_createPolygon_r(context_, ring(*outer), inner.data(), static_cast<unsigned>(inner.size())));
        }
        return GEOSGeom_createCollection_r(context_, GEOS_MULTIPOLYGON, polygons.data(),
                                           static_cast<unsigned>(polygons.size()));
    }

    void readRing(const GEOSGeometry* ringGeometry, bool outer, PolygonSet& out) const {
        const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(context_, ringGeometry);
        unsigned size = 0;
        GEOSCoordSeq_getSize_r(context_, sequence, &size);
        // A closed ring of fewer than four coordinates has fewer than three distinct points;
        // nothing is added to out for it.
        if (size < 4) {
            return;
        }
        Polygon& ringPoints = out.emplace_back();
        for (unsigned i = 0; i + 1 < size; ++i) { // the closing point repeats the first
            double x = 0.0;
            double y = 0.0;
            GEOSCoordSeq_getXY_r(context_, sequence, i, &x, &y);
            // Crossing points come back as fractions, while Clipper's points are integers, hence
            // the rounding.
            ringPoints.emplace_back(std::llround(x), std::llround(y));
        }
        // Restores the winding that polygonSet and area rely on: outer rings have a true
        // Orientation, holes a false one.
        if (ClipperLib::Orientation(ringPoints) != outer) {
            std::reverse(ringPoints.begin(), ringPoints.end());
        }
    }

    void read(const GEOSGeometry* geometry, PolygonSet& out) const {
        // A single polygon counts as one part, so it takes the same path as a multipolygon. The
        // parts and rings fetched here still belong to the geometry and must not be destroyed.
        const int parts = GEOSGetNumGeometries_r(context_, geometry);
        for (int i = 0; i < parts; ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(context_, geometry, i);
            // A difference can also leave points or lines where shapes merely touch; they have no
            // area to keep.
            if (GEOSGeomTypeId_r(context_, part) != GEOS_POLYGON || GEOSisEmpty_r(context_, part) == 1) {
                continue;
            }
            readRing(GEOSGetExteriorRing_r(context_, part), true, out);
            const int holes = GEOSGetNumInteriorRings_r(context_, part);
            for (int h = 0; h < holes; ++h) {
                readRing(GEOSGetInteriorRingN_r(context_, part, h), false, out);
            }
        }
    }

    // The cut as the terrain would do it with GEOS: convert, subtract, convert back.
    bool difference(const PolygonSet& subject, const Polygon& clip, PolygonSet& result) const {
        // read appends, so rings from the previous cut have to go first. If GEOS fails, the result
        // stays empty and the return value is false.
        result.clear();
        GEOSGeometry* subjectGeometry = polygonSet(subject);
        GEOSGeometry* clipGeometry = GEOSGeom_createPolygon_r(context_, ring(clip), nullptr, 0);
        GEOSGeometry* difference = GEOSDifference_r(context_, subjectGeometry, clipGeometry);
        const bool ok = difference != nullptr;
        if (ok) {
            read(difference, result);
            GEOSGeom_destroy_r(context_, difference);
        }
        // GEOSDifference_r makes a new geometry and leaves its inputs with the caller, so both are
        // freed whether it worked or not.
        GEOSGeom_destroy_r(context_, clipGeometry);
        GEOSGeom_destroy_r(context_, subjectGeometry);
        return ok;
    }

private:
    GEOSContextHandle_t context_;
};

double area(const PolygonSet& rings) {
    double total = 0.0;
    for (const Polygon& r : rings) {
        // Area is signed by winding, so holes subtract themselves: an outer ring of 1e10 with a
        // hole of 1e9 gives 9e9.
        total += ClipperLib::Area(r);
    }
    return total;
}

void BM_CutDifferenceGeos(benchmark::State& state) {
    const auto& sequence = drillSequence();
    const Geos geos;
    PolygonSet result;

    // Both libraries must agree on what is left, or the timing compares different work.
    double worstAreaGap = 0.0;
    std::size_t failures = 0;
    for (const RecordedCut& cut : sequence) {
        // A failed cut is counted and left out of the area gap, where its empty result would pass
        // for a huge disagreement.
        if (!geos.difference(cut.subject, cut.clip, result)) {
            ++failures;
            continue;
        }
        worstAreaGap = std::max(worstAreaGap, std::fabs(area(result) - area(cut.result)));
    }

    for (auto _ : state) {
        for (const RecordedCut& cut : sequence) {
            // The return value can be ignored: the same inputs went through the untimed pass
            // above, which counted the failures.
            geos.difference(cut.subject, cut.clip, result);
            benchmark::DoNotOptimize(result.data());
        }
    }
    reportPerDifference(state, sequence.size());
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["worst_area_gap"] = worstAreaGap; // integer units squared; a block is 1e10
}
BENCHMARK(BM_CutDifferenceGeos)->Unit(benchmark::kMicrosecond);

// A block in the middle of the drill's tunnel, rebuilt from its cut shape.
void BM_BlockGeometry(benchmark::State& state) {
    const auto& sequence = drillSequence();
    // Starting from the first cut keeps the pointer valid even if no cut in row 5 qualifies.
    const RecordedCut* typical = &sequence.front();
    std::size_t mostPoints = 0;
    for (const RecordedCut& cut : sequence) {
        std::size_t points = 0;
        for (const Polygon& r : cut.result) {
            points += r.size();
        }
        // Picks the row 5 cut that left the most points over all its rings; on a tie the earlier
        // one stays.
        if (cut.y == 5 && points > mostPoints) {
            mostPoints = points;
            typical = &cut;
        }
    }

    // Same settings as the grid in drillSequence, so the block is rebuilt under the conditions it
    // was recorded in.
    const TerrainGrid grid(1.0f, 10, 10, 2.0f);
    grid.ApplyEpsilon();
    grid.UpdateBlockBounds(typical->x, typical->y);
    BlockGeometry geometry;
    for (auto _ : state) {
        geometry.UpdateGeometryWithMoreVertices(typical->result, grid.width(), grid.height(), 1.0f);
        benchmark::DoNotOptimize(geometry.triangles.data());
    }
    state.counters["input_points"] = static_cast<double>(mostPoints);
    state.counters["vertices"] = static_cast<double>(geometry.vertices.size());
    // Three indices make one triangle. Both sizes come from the last rebuild, and each rebuild has
    // the same input.
    state.counters["triangles"] = static_cast<double>(geometry.triangles.size() / 3);
}
BENCHMARK(BM_BlockGeometry)->Unit(benchmark::kMicrosecond);

} // namespace
