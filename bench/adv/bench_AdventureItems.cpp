// An adventure's items, each beside a reference in the same run:
// - CalculateWaypointOrder of 100 and 1,000 waypoints against a main track of 100,000 points
//   (each waypoint placed by its position), beside a plain loop that finds, for each
//   waypoint, the nearest of the same points by squared distance in semicircles.
// - The same order of 100 and 1,000 waypoints along a main track of 100,000 points taken 2 s
//   apart, each waypoint placed by its creation time, and of as many waypoints 3,700 km off the
//   track, beside a plain loop that adds up the track's legs once and finds each waypoint's
//   point by a binary search over the times.
// - Merge of a database of 500 photo waypoints (each photo a 640x480 JPEG of its own) into an
//   empty adventure, which copies every photo into the package, beside std::filesystem's
//   copy_file of the same 500 files.

#include "ADV/adv_Adventure.h"
#include "ADV/adv_WaypointOrder.h"
#include "GEO/geo_GreatCircle.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "TST/tst_ScratchFolder.h"
#include "bench_Main.h"
#include "bench_Photo.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int scItemsTrackPoints = 100000;
constexpr int scItemsPhotos = 500;
constexpr long scItemsStart = 1000000;

const tst::ScratchFolder_t& ItemsBenchFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

geo::Position_t ItemsPosition(std::int64_t lat, std::int64_t lon)
{
    return geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
}

// A winding main track, 700 semicircles (about 7 m) between points, or the same points taken
// 2 s apart.
odb::Track_t MakeItemsTrack(bool timed)
{
    odb::Track_t made;
    for (int i = 0; i < scItemsTrackPoints; ++i)
    {
        odb::Trackpoint_t point(ItemsPosition(i % 2000 * 300, i * 700));
        if (timed)
            point.mTime = glo::Time_t(scItemsStart + 2L * i);
        made.push_back(point);
    }
    return made;
}

const odb::Track_t& ItemsTrack()
{
    static const odb::Track_t track = MakeItemsTrack(false);
    return track;
}

const odb::Track_t& ItemsTimedTrack()
{
    static const odb::Track_t track = MakeItemsTrack(true);
    return track;
}

// Where the waypoints of an adventure lie: beside a point of the main track, beside it and
// taken a second after it on the timed track, or far off the track without a time.
enum class Placed_t
{
    Beside,
    Timed,
    FarOff
};

// An adventure of that many waypoints placed so, made once per count and placing.
adv::Adventure_t& OrderAdventure(int waypoints, Placed_t placed = Placed_t::Beside)
{
    static std::map<std::pair<int, Placed_t>, std::unique_ptr<adv::Adventure_t>> adventures;
    std::unique_ptr<adv::Adventure_t>& made = adventures[{waypoints, placed}];
    if (made)
        return *made;
    made = std::make_unique<adv::Adventure_t>("order", ItemsBenchFolder().W("order.adb"));
    const int step = scItemsTrackPoints / waypoints;
    for (int i = 0; i < waypoints; ++i)
    {
        const odb::Trackpoint_t& near = ItemsTimedTrack()[static_cast<unsigned long>(i * step)];
        const std::int64_t lat = near.Position().Lat().Value();
        const std::int64_t lon = near.Position().Lon().Value();
        odb::Waypoint_t waypoint(placed == Placed_t::FarOff ? ItemsPosition(-400000000, lon)
                                                            : ItemsPosition(lat + 40, lon - 30));
        if (placed == Placed_t::Timed)
            waypoint.CreationTime(glo::Time_t(near.mTime.Value().Get() + 1));
        made->Database().wpt_insert(odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                                      odb::WaypointType_t::UserWaypoint),
                                    waypoint);
    }
    return *made;
}

void BM_Order_CalculateWaypointOrder(benchmark::State& state)
{
    const adv::Adventure_t& adventure = OrderAdventure(static_cast<int>(state.range(0)));
    const odb::Track_t& track = ItemsTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(adventure.CalculateWaypointOrder(track).size());
}

void BM_Order_NearestPoint(benchmark::State& state)
{
    const adv::Adventure_t& adventure = OrderAdventure(static_cast<int>(state.range(0)));
    std::vector<std::pair<std::int64_t, std::int64_t>> points;
    for (auto point = ItemsTrack().begin(); point != ItemsTrack().end(); ++point)
        points.emplace_back(point->Position().Lat().Value(), point->Position().Lon().Value());
    const odb::Database_t& database = adventure.Database();
    for (auto _ : state)
    {
        std::size_t sum = 0;
        for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
        {
            const std::int64_t lat = entry->second.Position().Lat().Value();
            const std::int64_t lon = entry->second.Position().Lon().Value();
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            std::size_t nearest = 0;
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                const std::int64_t dlat = points[i].first - lat;
                const std::int64_t dlon = points[i].second - lon;
                const std::int64_t d = dlat * dlat + dlon * dlon;
                if (d < best)
                {
                    best = d;
                    nearest = i;
                }
            }
            sum += nearest;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void OrderAlongTimedTrack(benchmark::State& state, Placed_t placed)
{
    const adv::Adventure_t& adventure = OrderAdventure(static_cast<int>(state.range(0)), placed);
    const odb::Track_t& track = ItemsTimedTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(adventure.CalculateWaypointOrder(track).size());
}

void BM_Order_ByTime(benchmark::State& state)
{
    OrderAlongTimedTrack(state, Placed_t::Timed);
}

void BM_Order_FarOff(benchmark::State& state)
{
    OrderAlongTimedTrack(state, Placed_t::FarOff);
}

void BM_Order_TimeWalk(benchmark::State& state)
{
    const adv::Adventure_t& adventure =
        OrderAdventure(static_cast<int>(state.range(0)), Placed_t::Timed);
    const odb::Track_t& track = ItemsTimedTrack();
    std::vector<long> times;
    std::vector<geo::Position_t> positions;
    for (auto point = track.begin(); point != track.end(); ++point)
    {
        times.push_back(point->mTime.Value().Get());
        positions.push_back(point->Position());
    }
    const odb::Database_t& database = adventure.Database();
    for (auto _ : state)
    {
        std::vector<double> before(positions.size(), 0.0);
        for (std::size_t i = 1; i < positions.size(); ++i)
            before[i] = before[i - 1] + geo::Distance(positions[i - 1], positions[i]);
        double sum = 0;
        for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
        {
            const long t = entry->second.CreationTime().Value().Get();
            const auto after = std::upper_bound(times.begin(), times.end(), t);
            if (after != times.begin() && after != times.end())
                sum += before[static_cast<std::size_t>(after - times.begin()) - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The database of photo waypoints, its photos made once.
const odb::Database_t& PhotoDatabase()
{
    static const std::unique_ptr<odb::Database_t> database = []
    {
        auto made = std::make_unique<odb::Database_t>(odb::Name_t(L"Photos"), 32);
        const QImage image = bench::PhotoLikeImage(640, 480);
        for (int i = 0; i < scItemsPhotos; ++i)
        {
            const fs::path file =
                ItemsBenchFolder().Path("camera") / ("IMG_" + std::to_string(i) + ".jpg");
            fs::create_directories(file.parent_path());
            image.save(QString::fromStdString(file.string()), "JPG");
            odb::Waypoint_t waypoint(ItemsPosition(i * 1000, i * 1000));
            waypoint.PhotoPath(glo::FromUtf8(file.string()));
            made->wpt_insert(odb::WaypointId_t(odb::Name_t(L"P" + std::to_wstring(i)),
                                               odb::WaypointType_t::GeotaggedPhoto),
                             waypoint);
        }
        return made;
    }();
    return *database;
}

void BM_Photos_Merge(benchmark::State& state)
{
    const odb::Database_t& photos = PhotoDatabase();
    int run = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::string name = "merge-" + std::to_string(++run);
        adv::Adventure_t adventure("photos", ItemsBenchFolder().W(name));
        adventure.InitializePaths(ItemsBenchFolder().W(name));
        state.ResumeTiming();
        adventure.Merge(photos);
        state.PauseTiming();
        fs::remove_all(ItemsBenchFolder().Path(name));
        state.ResumeTiming();
    }
}

void BM_Photos_CopyFile(benchmark::State& state)
{
    const odb::Database_t& photos = PhotoDatabase();
    int run = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const fs::path target = ItemsBenchFolder().Path("copy-" + std::to_string(++run));
        fs::create_directories(target);
        state.ResumeTiming();
        for (auto entry = photos.wpt_begin(); entry != photos.wpt_end(); ++entry)
        {
            const fs::path source(glo::Utf8(entry->second.PhotoPath()));
            fs::copy_file(source, target / source.filename());
        }
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_Order_CalculateWaypointOrder)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Order_NearestPoint)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Order_ByTime)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Order_FarOff)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Order_TimeWalk)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photos_Merge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photos_CopyFile)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(AdventureItems)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCalculateWaypointOrder over the nearest point by squared distance:\n");
    reporter.PrintTimeRatios("Order_CalculateWaypointOrder", "Order_NearestPoint");
    std::printf("CalculateWaypointOrder by time over a walk and a search of the times:\n");
    reporter.PrintTimeRatios("Order_ByTime", "Order_TimeWalk");
    std::printf("CalculateWaypointOrder of waypoints far off the track over the same loop:\n");
    reporter.PrintTimeRatios("Order_FarOff", "Order_TimeWalk");
    std::printf("Merge of the photo waypoints over copy_file of their photos:\n");
    reporter.PrintTimeRatios("Photos_Merge", "Photos_CopyFile");
    return 0;
}
