// Track reduction and geometry: Douglas-Peucker reduction of 100k and 1M points (a wandering
// track and a spiral) to 2000, 1000 and 100 points, with the passes it took and the greatest
// number of spans waiting at once, beside Boost.Geometry's simplify on the same points with
// the tolerance of our last pass (the goal: a 1M-point track within 20 times simplify);
// erasing every other range of 100 points from a 1M-point track and repacking it, beside
// compacting a vector of the same points; ClosestPoint in a circle over many tracks, beside a
// scan of every point.
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "ODB/settings/odb_Registry.h"
#include "ODB/tracks/odb_Track.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
namespace bg = boost::geometry;
using BoostPoint_t = bg::model::d2::point_xy<double>;
using BoostLine_t = bg::model::linestring<BoostPoint_t>;

// Together 1,000,000 points, which is what one iteration of the scanning benchmark visits.
constexpr int gcGeometryTracks = 100;
constexpr int gcGeometryPoints = 10000;

// The altitude swings between 80 and 120 and repeats about every 3,142 points, since the sine's
// argument is the index divided by 500.
odb::Trackpoint_t Point(std::int32_t lat, std::int32_t lon, int i)
{
    odb::Trackpoint_t p{geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon))};
    p.mTime = glo::Time_t(1000 + 2 * i);
    p.mAltitude = 100.0 + 20.0 * std::sin(i / 500.0);
    return p;
}

// A wandering walk of steps up to about 15 m, the same every time.
std::vector<odb::Trackpoint_t> Wander(int count, unsigned seed = 11)
{
    std::vector<odb::Trackpoint_t> points;
    std::int32_t lat = 500000000;
    std::int32_t lon = 100000000;
    for (int i = 0; i < count; ++i)
    {
        // Unsigned arithmetic wraps by definition, so a given seed yields the same walk on every
        // platform. The two shifts below take both steps from this one value.
        seed = seed * 1103515245u + 12345u;
        // The latitude step runs from -1400 to 1600 and the longitude step from -1500 to 1500. The
        // walk therefore drifts north by about 100 semicircles a point: 1,000,000 points take it
        // from 500,000,000 to roughly 600,000,000, still short of the pole at 2^30.
        lat += static_cast<std::int32_t>((seed >> 8) % 3001) - 1400;
        lon += static_cast<std::int32_t>((seed >> 4) % 3001) - 1500;
        points.push_back(Point(lat, lon, i));
    }
    return points;
}

// A spiral of 100 turns winding outwards from about 190 m to 1.1 km, its turns about 9 m
// apart.
std::vector<odb::Trackpoint_t> Spiral(int count)
{
    std::vector<odb::Trackpoint_t> points;
    for (int i = 0; i < count; ++i)
    {
        // The factor is 200 pi, that is 100 full turns. Halfway through, the angle has made 50
        // turns and the radius is 70,000 semicircles. Both products are computed in double, so a
        // large index can't overflow. The spiral is centred on latitude and longitude zero, where
        // a semicircle covers nearly the same ground in both directions, so its turns are close to
        // round.
        const double angle = 628.3185307179586 * i / count;
        const double radius = 20000.0 + 100000.0 * i / count;
        points.push_back(Point(static_cast<std::int32_t>(radius * std::sin(angle)),
                               static_cast<std::int32_t>(radius * std::cos(angle)), i));
    }
    return points;
}

odb::Track_t TrackOf(const std::vector<odb::Trackpoint_t>& points)
{
    odb::Track_t track;
    for (const odb::Trackpoint_t& point : points)
        track.push_back(point);
    return track;
}

// Makes each set of points once and keeps it, so both sides of a comparison get identical input.
// The returned references stay valid as further sets are added, because a std::map doesn't move
// its elements.
const std::vector<odb::Trackpoint_t>& Points(bool spiral, int count)
{
    static std::map<std::pair<bool, int>, std::vector<odb::Trackpoint_t>> made;
    auto& points = made[{spiral, count}];
    if (points.empty())
        points = spiral ? Spiral(count) : Wander(count);
    return points;
}

// The distance tolerance of our last pass, by run.
std::map<std::pair<bool, std::pair<int, int>>, double>& LastTolerances()
{
    // The key is the shape, then the point count and the target. BM_Ours fills the map and
    // BM_Boost looks up the entry with the same three arguments.
    static std::map<std::pair<bool, std::pair<int, int>>, double> tolerances;
    return tolerances;
}

void BM_Ours(benchmark::State& state)
{
    const bool spiral = state.range(0) != 0;
    const int count = static_cast<int>(state.range(1));
    const auto target = static_cast<unsigned>(state.range(2));
    const thr::CancelRequestedFunctor_t never(nullptr);
    odb::Track_t::ReductionReport_t report;
    std::size_t left = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        odb::Track_t track = TrackOf(Points(spiral, count));
        thr::Progress_t progress(static_cast<std::uint32_t>(count));
        state.ResumeTiming();
        // The second iterator is the last point itself, not end(), hence the decrement. That needs
        // a track with at least one point.
        track.DouglasFilter(track.begin(), --track.end(), target, progress, never, 10.0, &report);
        left = track.size();
        state.PauseTiming();
        // Empties the track while the clock is stopped. Otherwise its points would be destroyed at
        // the end of the loop body, after timing has resumed.
        track = odb::Track_t();
        state.ResumeTiming();
    }
    // Stored after the loop for the BM_Boost run with the same arguments. The report is that of
    // the last iteration.
    LastTolerances()[{spiral, {count, static_cast<int>(target)}}] = report.mDistanceTolerance;
    state.counters["passes"] = report.mPasses;
    state.counters["depth"] = static_cast<double>(report.mDepth);
    state.counters["tolerance_m"] = report.mDistanceTolerance;
    state.counters["points"] = static_cast<double>(left);
}

void BM_Boost(benchmark::State& state)
{
    const bool spiral = state.range(0) != 0;
    const int count = static_cast<int>(state.range(1));
    const int target = static_cast<int>(state.range(2));
    const auto found = LastTolerances().find({spiral, {count, target}});
    // When the matching BM_Ours run was left out there is no tolerance to take over, so 10 metres
    // is used, the same number that BM_Ours passes to DouglasFilter.
    const double tolerance = found == LastTolerances().end() ? 10.0 : found->second;
    BoostLine_t line;
    for (const odb::Trackpoint_t& point : Points(spiral, count))
        line.emplace_back(point.Position().Lon().Value(), point.Position().Lat().Value());
    std::size_t left = 0;
    for (auto _ : state)
    {
        BoostLine_t simplified;
        // The line's coordinates are in semicircles, so the tolerance in metres has to be
        // converted. At roughly 107 semicircles to a metre, 10 m becomes about 1,070.
        bg::simplify(line, simplified, tolerance / geo::gcMetresPerSemicircle);
        left = simplified.size();
    }
    state.counters["points"] = static_cast<double>(left);
}

// Yields 2 x 2 x 3 = 12 argument sets. Both reduction benchmarks must apply the same list, or a
// run on one side would have no counterpart on the other.
void Reductions(benchmark::internal::Benchmark* bench)
{
    for (const int spiral : {0, 1})
        for (const int count : {100000, 1000000})
            for (const int target : {2000, 1000, 100})
                bench->Args({spiral, count, target});
}

void BM_OursEraseDeFrag(benchmark::State& state)
{
    const std::vector<odb::Trackpoint_t>& points = Points(false, 1000000);
    for (auto _ : state)
    {
        state.PauseTiming();
        odb::Track_t track = TrackOf(points);
        state.ResumeTiming();
        // Keeps 100 points, erases the next 100, and so on.
        for (auto kept = track.begin(); !kept.IsEnd();)
        {
            // The loop relies on an iterator moved past the last point reporting IsEnd; that is
            // how a final stretch of 100 points or fewer is kept.
            const odb::Track_t::iterator first = kept + 100;
            if (first.IsEnd())
                break;
            // The next round goes on from the iterator ErasePoints returns, not from one obtained
            // before the erase. Of the 1,000,000 points, 500,000 remain.
            kept = track.ErasePoints(first, first + 100);
        }
        // Repacking and fresh statistics belong to the measured cost, together with the erasing.
        track.DeFrag(odb::eJoinSegments);
        track.RecalcStats();
        benchmark::DoNotOptimize(track.size());
        state.PauseTiming();
        track = odb::Track_t();
        state.ResumeTiming();
    }
}

void BM_VectorEraseDeFrag(benchmark::State& state)
{
    const std::vector<odb::Trackpoint_t>& points = Points(false, 1000000);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<odb::Trackpoint_t> copy = points;
        state.ResumeTiming();
        std::size_t out = 0;
        // Keeps the odd hundreds, so 500,000 points remain here as well. The write position always
        // trails the read position, so no element is moved onto itself: point 100 goes to place 0
        // and point 300 to place 100.
        for (std::size_t i = 0; i < copy.size(); ++i)
            if ((i / 100) % 2 == 1)
                copy[out++] = std::move(copy[i]);
        copy.resize(out);
        benchmark::DoNotOptimize(copy.size());
        state.PauseTiming();
        copy.clear();
        state.ResumeTiming();
    }
}

const std::vector<odb::Track_t>& Tracks()
{
    static const std::vector<odb::Track_t> tracks = []
    {
        std::vector<odb::Track_t> made;
        // Each track gets its own seed, 100 to 199. The walks all set out from the same position
        // and then diverge.
        for (int t = 0; t < gcGeometryTracks; ++t)
            made.push_back(TrackOf(Wander(gcGeometryPoints, 100 + static_cast<unsigned>(t))));
        // Runs once the vector has stopped growing, so the first request for each track's
        // statistics falls outside the timed loops.
        for (const odb::Track_t& track : made)
            track.Stats();
        return made;
    }();
    return tracks;
}

// The centre is a point of the fourth track, so at least that track has a point inside the circle.
// The radius of 3,000 semicircles is about 28 m.
geo::Circle_t Probe()
{
    const geo::Position_t centre = (Tracks()[3].begin() + 5000)->Position();
    return geo::Circle_t(centre, geo::Semidiff_t(3000));
}

void BM_OursClosestPoint(benchmark::State& state)
{
    const geo::Circle_t circle = Probe();
    for (auto _ : state)
        for (const odb::Track_t& track : Tracks())
            benchmark::DoNotOptimize(track.ClosestPoint(circle).IsEnd());
}

void BM_ScanClosestPoint(benchmark::State& state)
{
    const geo::Circle_t circle = Probe();
    // Distance is compared in metres, so the radius is converted once, ahead of the loop.
    const double radius = circle.Radius().Value() * geo::gcMetresPerSemicircle;
    for (auto _ : state)
        for (const odb::Track_t& track : Tracks())
        {
            // Starting from the radius ignores points outside the circle. If a track has none
            // inside, the result is the radius itself.
            double best = radius;
            for (const odb::TrackSegment_t& chunk : track.Chunks())
                for (const odb::Trackpoint_t& point : chunk)
                    best = std::min(
                        best,
                        geo::Vector_t(geo::Line_t(point.Position(), circle.Centre())).Distance());
            benchmark::DoNotOptimize(best);
        }
}

// Must stay registered ahead of BM_Boost, since benchmarks run in the order of registration and
// BM_Boost needs the tolerances these runs leave behind.
BENCHMARK(BM_Ours)->Apply(Reductions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boost)->Apply(Reductions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursEraseDeFrag)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorEraseDeFrag)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursClosestPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanClosestPoint)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TrackReduction)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference (goal: the 1M-point tracks at most 20):\n");
    // The first name is the side under test, the second the reference it is divided by.
    reporter.PrintTimeRatios("BM_Ours", "BM_Boost");
    reporter.PrintTimeRatios("BM_OursEraseDeFrag", "BM_VectorEraseDeFrag");
    reporter.PrintTimeRatios("BM_OursClosestPoint", "BM_ScanClosestPoint");
    benchmark::Shutdown();
    return 0;
}
