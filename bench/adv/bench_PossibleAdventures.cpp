// The candidate search over a database of tracks of 1,000 points each with 20 waypoints per
// track, half of them scattered near the tracks: PossibleAdventures beside a plain loop doing
// the same box queries and IntersectsWith tests without making recipes, the floor of the
// geometric work. At 50 and 500 tracks in an area that grows with them, so that each track
// meets as many waypoints and only the ordering of the candidates grows faster than the
// count. Also prints the number of recipe comparisons, each of which scores two recipes (the
// only calls of DatabaseScore in a search).

#include "ADV/adv_PossibleAdventures.h"
#include "GEO/geo_Box.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_Filter.h"
#include "TST/tst_Random.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace
{
constexpr int scCandidateTrackPoints = 1000;
constexpr int scCandidateWaypointsPerTrack = 20;
// About 15 m between points, in semicircles.
constexpr int scCandidateStep = 1600;
// Each track has about 25 km2 of the area to itself.
constexpr double scCandidateAreaPerTrack = 25e6;
constexpr double scCandidateMetresPerSemicircle = 0.009330691929342794;

geo::Position_t CandidatePosition(std::int64_t lat, std::int64_t lon)
{
    return geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
}

// A winding walk from a random start: the heading turns a little at every point.
odb::Track_t CandidateWalk(tst::Random_t& random, int side)
{
    odb::Track_t track;
    double lat = random(0, side);
    double lon = random(0, side);
    double heading = random(0, 359) * M_PI / 180;
    for (int i = 0; i < scCandidateTrackPoints; ++i)
    {
        track.push_back(odb::Trackpoint_t(CandidatePosition(std::lround(lat), std::lround(lon))));
        heading += random(-100, 100) / 1000.0;
        lat += scCandidateStep * std::cos(heading);
        lon += scCandidateStep * std::sin(heading);
    }
    return track;
}

odb::WaypointType_t::Type_t CandidateType(int n)
{
    switch (n % 10)
    {
    case 0:
        return odb::WaypointType_t::GeotaggedPhoto;
    case 1:
        return odb::WaypointType_t::Poi;
    case 2:
        return odb::WaypointType_t::Annotation;
    default:
        return odb::WaypointType_t::UserWaypoint;
    }
}

std::unique_ptr<odb::Database_t> CandidateSource(int tracks)
{
    tst::Random_t random(217);
    const int side = static_cast<int>(std::sqrt(tracks * scCandidateAreaPerTrack) /
                                      scCandidateMetresPerSemicircle);
    auto db = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    int n = 0;
    const auto add = [&](const geo::Position_t& position)
    {
        db->wpt_insert(odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(n)), CandidateType(n)),
                       odb::Waypoint_t(position));
        ++n;
    };
    for (int t = 0; t < tracks; ++t)
    {
        odb::Track_t track = CandidateWalk(random, side);
        // Half the waypoints lie within about 150 m of a point of some track.
        for (int w = 0; w < scCandidateWaypointsPerTrack / 2; ++w)
        {
            const geo::Position_t& near = track[random(0, scCandidateTrackPoints - 1)].Position();
            add(CandidatePosition(near.Lat().Value() + random(-16000, 16000),
                                  near.Lon().Value() + random(-16000, 16000)));
        }
        db->trk_insert(odb::TrackId_t(odb::Name_t(L"Track " + std::to_wstring(t)),
                                      odb::TrackType_t::UserTrack),
                       track);
    }
    for (int w = 0; w < tracks * scCandidateWaypointsPerTrack / 2; ++w)
        add(CandidatePosition(random(0, side), random(0, side)));
    return db;
}

const odb::Database_t& SharedCandidateSource(int tracks)
{
    static std::map<int, std::unique_ptr<odb::Database_t>> sources;
    std::unique_ptr<odb::Database_t>& source = sources[tracks];
    if (!source)
        source = CandidateSource(tracks);
    return *source;
}

void BM_Candidates_Search(benchmark::State& state)
{
    const odb::Database_t& source = SharedCandidateSource(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        auto recipes = std::make_unique<adv::AdventureRecipes_t>();
        adv::PossibleAdventures(source, *recipes);
        benchmark::DoNotOptimize(recipes->size());
        state.PauseTiming();
        recipes.reset();
        state.ResumeTiming();
    }
}

void BM_Candidates_Floor(benchmark::State& state)
{
    const odb::Database_t& source = SharedCandidateSource(static_cast<int>(state.range(0)));
    const geo::Semidiff_t proximity(adv::gcCandidateProximity);
    for (auto _ : state)
    {
        std::size_t near = 0;
        for (auto track = source.trk_begin(); track != source.trk_end(); ++track)
        {
            geo::Box_t box = track->second.BoundingBox();
            box.Expand(proximity, proximity);
            for (const odb::WaypointId_t& key : source.wpt_find(box, odb::Filter_t()))
            {
                const auto entry = source.wpt_find(key);
                if (!entry->first.Type().IsRouteOnly() &&
                    track->second.IntersectsWith(
                        geo::Circle_t(entry->second.Position(), proximity)))
                    ++near;
            }
        }
        benchmark::DoNotOptimize(near);
    }
}

// What one search does: the recipe comparisons (the same inserts in the same order into a set
// of pointers that counts them), and the waypoints per track in the grown boxes and copied.
void DescribeCandidateSearch(int tracks)
{
    const odb::Database_t& source = SharedCandidateSource(tracks);
    adv::AdventureRecipes_t recipes;
    adv::PossibleAdventures(source, recipes);
    std::map<std::wstring, const adv::AdventureRecipe_t*> byName;
    std::size_t copied = 0;
    for (const adv::AdventureRecipe_t& recipe : recipes)
    {
        byName[recipe.MainTrackId().Name()] = &recipe;
        copied += recipe.Database().wpt_size();
    }
    std::size_t comparisons = 0;
    const auto less =
        [&comparisons](const adv::AdventureRecipe_t* a, const adv::AdventureRecipe_t* b)
    {
        ++comparisons;
        return *a < *b;
    };
    std::set<const adv::AdventureRecipe_t*, decltype(less)> replay(less);
    std::size_t inBoxes = 0;
    const geo::Semidiff_t proximity(adv::gcCandidateProximity);
    for (auto track = source.trk_begin(); track != source.trk_end(); ++track)
    {
        replay.insert(byName.at(track->first.Name()));
        geo::Box_t box = track->second.BoundingBox();
        box.Expand(proximity, proximity);
        inBoxes += source.wpt_find(box, odb::Filter_t()).size();
    }
    std::printf("  %d tracks: %zu recipe comparisons (%zu scores); per track %.1f waypoints in "
                "the grown box, %.1f copied\n",
                tracks, comparisons, 2 * comparisons, double(inBoxes) / tracks,
                double(copied) / tracks);
}
} // namespace

BENCHMARK(BM_Candidates_Search)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Candidates_Floor)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(PossibleAdventures)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCandidate search over the box queries and circle tests alone (1 is equal):\n");
    reporter.PrintTimeRatios("Candidates_Search", "Candidates_Floor");
    for (const int tracks : {50, 500})
        DescribeCandidateSearch(tracks);
    return 0;
}
