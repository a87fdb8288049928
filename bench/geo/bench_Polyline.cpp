// Polylines and elevation profiles against the physical limit of a plain loop over the same
// points: length, area, bounding box and projection of a track beside a loop summing the
// haversine distances of its legs; thinning a track through a filtered polyline; ascent and
// descent with smoothing beside one std::accumulate pass over the profile. Prints the time per
// point of each over its reference.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "GEO/geo_AscentDescent.h"
#include "GEO/geo_FilteredPolyline.h"
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Polyline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Two data sets feed the benchmarks: Track() keeps one walk for each size asked for, and Profile()
// keeps a single elevation profile. Both use fixed seeds, so repeated runs measure the same
// points. Every benchmark reports its points as bytes through CountPoints, which lets the
// reporter's seconds per byte serve as time per point. The main body then finds each run's
// reference from its name: the haversine run of the same size for tracks, the accumulate run for
// the profile.
constexpr std::int64_t scProfilePoints = 1000000;

// A walk of n points about 10 m apart, wandering in heading, from 47 N 8 E.
const geo::Polyline_t& Track(std::int64_t n)
{
    static std::map<std::int64_t, std::unique_ptr<geo::Polyline_t>> tracks;
    auto& track = tracks[n];
    // The subscript above inserts a null pointer for a new size, so a null here means that the
    // track has still to be made. Later calls return the same object.
    if (!track)
    {
        track = std::make_unique<geo::Polyline_t>();
        std::mt19937 random(n);
        std::normal_distribution<double> turn(0, 0.2);
        double lat = 47 * geo::gcSemicirclesPerDegree;
        double lon = 8 * geo::gcSemicirclesPerDegree;
        double heading = 0;
        // One semicircle is a little over 9 mm on the ground, so a step of 10 m is about 1073 of
        // them.
        const double step = 10 / geo::gcMetresPerSemicircle;
        for (std::int64_t i = 0; i < n; ++i)
        {
            // Only the stored copy is cut to whole semicircles. The running latitude and longitude
            // stay doubles, so the rounding does not build up along the walk.
            track->push_back(geo::Position_t(geo::Semicircle_t(std::int32_t(lat)),
                                             geo::Semicircle_t(std::int32_t(lon))));
            heading += turn(random);
            lat += step * std::cos(heading);
            // A degree of longitude is shorter than one of latitude by the cosine of the latitude.
            // At 47 degrees that is about 0.68, so a step due east takes about 1573 semicircles.
            // The cosine of the start is used throughout, which makes the spacing approximate
            // farther north or south.
            lon += step * std::sin(heading) / std::cos(47 / geo::gcDegreesPerRadian);
        }
    }
    return *track;
}

// Bytes stand for points in the reporter's ratios: 8 per position, 16 per profile point.
void CountPoints(benchmark::State& state, std::int64_t points, std::int64_t bytesPerPoint)
{
    state.SetBytesProcessed(state.iterations() * points * bytesPerPoint);
}

void BM_Haversine(benchmark::State& state)
{
    const geo::Polyline_t& track = Track(state.range(0));
    // The copy into a plain vector lets the reference loop run over contiguous points without the
    // polyline's own iterators.
    const std::vector<geo::Position_t> points(track.begin(), track.end());
    for (auto _ : state)
    {
        double sum = 0;
        // A track of n points has n - 1 legs, so the loop starts at 1; the count below still uses
        // n, as the other track benchmarks do.
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            const double lat1 = points[i - 1].Lat().Value() / geo::gcSemicirclesPerRadian;
            const double lat2 = points[i].Lat().Value() / geo::gcSemicirclesPerRadian;
            const double dlat = lat2 - lat1;
            const double dlon = (points[i].Lon().Value() - points[i - 1].Lon().Value()) /
                                geo::gcSemicirclesPerRadian;
            const double a =
                std::sin(dlat / 2) * std::sin(dlat / 2) +
                std::cos(lat1) * std::cos(lat2) * std::sin(dlon / 2) * std::sin(dlon / 2);
            sum += 2 * geo::gcEarthRadius * std::asin(std::sqrt(a));
        }
        benchmark::DoNotOptimize(sum);
    }
    CountPoints(state, state.range(0), 8);
}

void BM_Length(benchmark::State& state)
{
    const geo::Polyline_t& track = Track(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(track.length());
    CountPoints(state, state.range(0), 8);
}

void BM_Area(benchmark::State& state)
{
    const geo::Polyline_t& track = Track(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(track.Area());
    CountPoints(state, state.range(0), 8);
}

void BM_BoundingBox(benchmark::State& state)
{
    const geo::Polyline_t& track = Track(state.range(0));
    for (auto _ : state)
    {
        const geo::Box_t box(track);
        // Passing the address makes the box observable, so the compiler cannot drop its
        // construction.
        benchmark::DoNotOptimize(&box);
    }
    CountPoints(state, state.range(0), 8);
}

void BM_ProjectedPosition(benchmark::State& state)
{
    const geo::Polyline_t& track = Track(state.range(0));
    // The position sought is a vertex of the track itself, the one halfway along: index 5000 of
    // 10000.
    const geo::Position_t p = track.begin()[state.range(0) / 2];
    for (auto _ : state)
    {
        geo::Position_t projected;
        geo::Polyline_t::const_iterator where;
        double distance = 0;
        benchmark::DoNotOptimize(track.ProjectedPosition(p, projected, where, distance));
    }
    CountPoints(state, state.range(0), 8);
}

// Every point of the track through push_back, thinned at 10 m, 100 m and 800 m as the track
// display lines do.
void BM_FilteredPushBack(benchmark::State& state)
{
    const geo::Polyline_t& track = Track(state.range(0));
    for (auto _ : state)
    {
        for (const double minimum : {10.0, 100.0, 800.0})
        {
            // A new polyline for each distance starts empty, so no thinning sees points that an
            // earlier one kept.
            geo::FilteredPolyline_t filtered(minimum);
            filtered += track;
            benchmark::DoNotOptimize(filtered.size());
        }
    }
    // The track is gone through three times per iteration. With 10000 points that counts 30000, so
    // the time per point is the mean over the three distances.
    CountPoints(state, 3 * state.range(0), 8);
}

// An elevation profile of a million points about 5 m apart, climbing and falling with noise.
const std::vector<std::pair<double, double>>& Profile()
{
    static const auto profile = []
    {
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0, 2);
        std::vector<std::pair<double, double>> made;
        made.reserve(scProfilePoints);
        for (std::int64_t i = 0; i < scProfilePoints; ++i)
        {
            // Distance in metres from the start; a million points 5 m apart make a profile of
            // about 5000 km.
            const double x = double(i) * 5.0;
            // The long wave swings between 200 and 800 m, with a full cycle about every 126 km. It
            // changes by at most 0.075 m from one point to the next, far less than the noise with
            // its deviation of 2 m, so smoothing has real work to do.
            made.emplace_back(x, 500 + 300 * std::sin(x / 20000) + noise(random));
        }
        return made;
    }();
    return profile;
}

void BM_Accumulate(benchmark::State& state)
{
    const auto& profile = Profile();
    for (auto _ : state)
    {
        // Only the elevation is summed, yet the pass reads through whole pairs of two doubles, the
        // 16 bytes counted for each point.
        const double sum = std::accumulate(profile.begin(), profile.end(), 0.0,
                                           [](double s, const auto& p) { return s + p.second; });
        benchmark::DoNotOptimize(sum);
    }
    CountPoints(state, scProfilePoints, 16);
}

void BM_AscentDescentSmoothed(benchmark::State& state)
{
    const auto& profile = Profile();
    for (auto _ : state)
    {
        // Both sums start from zero in each iteration, so no result carries over from the one
        // before.
        double ascent = 0;
        double descent = 0;
        benchmark::DoNotOptimize(geo::AscentDescent(profile, ascent, descent, true));
    }
    CountPoints(state, scProfilePoints, 16);
}

void Tracks(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}
} // namespace

BENCHMARK(BM_Haversine)->Apply(Tracks);
BENCHMARK(BM_Length)->Apply(Tracks);
BENCHMARK(BM_Area)->Apply(Tracks);
BENCHMARK(BM_BoundingBox)->Apply(Tracks);
BENCHMARK(BM_ProjectedPosition)->Apply(Tracks);
BENCHMARK(BM_FilteredPushBack)->Apply(Tracks);
// The profile has one size, so these two runs take no argument and their names carry no slash.
BENCHMARK(BM_Accumulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AscentDescentSmoothed)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(Polyline)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime per point over the reference's (haversine loop; std::accumulate):\n");
    for (const auto& [name, seconds] : reporter.Runs())
    {
        // The part from the slash on carries the size over to the reference: "BM_Area/100000" is
        // compared with "BM_Haversine/100000".
        const auto slash = name.find('/');
        const std::string size = slash == std::string::npos ? "" : name.substr(slash);
        const std::string reference =
            name.rfind("BM_AscentDescent", 0) == 0 ? "BM_Accumulate" : "BM_Haversine" + size;
        const double base = reporter.SecondsPerByte(reference);
        // A haversine run is its own reference and is left out. BM_Accumulate gets "BM_Haversine"
        // without a size, a name no run has, so leaving it out relies on the reporter giving zero
        // for an unknown name.
        if (name == reference || base == 0)
            continue;
        std::printf("  %-32s %8.2f", name.c_str() + 3, seconds / base);
        // For thinning the absolute time is added: seconds per byte times 8 bytes per point, in
        // nanoseconds.
        if (name.rfind("BM_FilteredPushBack", 0) == 0)
            std::printf("   (%.1f ns per point)", seconds * 8 * 1e9);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
