// Publishing an adventure, each beside a reference in the same run:
// - CreateGpxFile of an adventure with one route of 5,000 or 50,000 leg-path positions (a fake
//   elevation look-up of fixed cost), three tracks of 10,000 or 100,000 points and 100 or 1,000
//   waypoints, beside gpxex::WriteDocument of the same database unprepared into a stream: the
//   floor of writing that file. Peak heap reported.
// - GetCustomMapWarnings of a custom map of 10 or 100 JPEG images of 1024 x 1024, beside
//   reading only the images' headers (gdi::ImageDimensions).

#include "ADV/adv_Adventure.h"
#include "ADV/adv_WaypointOrder.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "MAP/map_MapCache.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "ODB/database/odb_Database.h"
#include "ODB/overlays/odb_DegreesBox.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_ScratchFolder.h"
#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One scratch folder serves both fixtures, which keep apart by subfolder name: publish-1 and
// publish-10 for the GPX benchmarks, maps-10 and maps-100 for the image ones.
const tst::ScratchFolder_t& PublishBenchFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

// Both values are semicircles and must fit 32 bits, as the casts would drop anything above. The
// largest passed here is the last longitude of a scale 10 track, 99,999 * 540 = 53,999,460, about
// 4.5 degrees.
geo::Position_t PublishPosition(std::int64_t lat, std::int64_t lon)
{
    return geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
}

// A fixed amount of work per look-up, standing for a DEM read of a cached map.
glo::Optional_t<double> FixedCostDem(const geo::Position_t& position, const tdb::Product_t&,
                                     const map::MapCache_t&)
{
    double height = 0;
    for (int i = 0; i < 64; ++i)
        height += (position.Lat().Value() >> (i % 8)) % 7;
    // The sum is not part of the result, so without this the compiler could remove the loop and
    // the look-up would cost next to nothing.
    benchmark::DoNotOptimize(height);
    // Each position gets the same height, so the caller does not meet a position without one here.
    return glo::Optional_t<double>(100.0);
}

// Scale 1: a route of 5,000 leg positions, tracks of 10,000 points, 100 waypoints; scale 10
// has ten times each. Made once per scale.
adv::Adventure_t& PublishAdventure(int scale)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, and both GPX benchmarks ask for the same scales, so they share one adventure per
    // scale and measure the same records. The references handed out stay valid because a std::map
    // does not move its elements when others are added.
    static std::map<int, std::unique_ptr<adv::Adventure_t>> adventures;
    std::unique_ptr<adv::Adventure_t>& made = adventures[scale];
    if (made)
        return *made;
    const std::wstring folder = PublishBenchFolder().W("publish-" + std::to_string(scale));
    made = std::make_unique<adv::Adventure_t>("publish", folder);
    made->InitializePaths(folder);
    made->CreatePublishFolder();
    odb::Database_t& database = made->Database();
    // Points about 5 m apart (540 semicircles), winding, so that the filters keep most.
    for (int t = 0; t < 3; ++t)
    {
        odb::Track_t track;
        // Latitude climbs 300 semicircles a point and falls back every 500 points: point 499 is
        // 149,700 above the track's base, point 500 is on it again. Longitude only grows, so no
        // position repeats within a track.
        for (int i = 0; i < 10000 * scale; ++i)
            track.push_back(
                odb::Trackpoint_t(PublishPosition(t * 100000 + i % 500 * 300, i * 540)));
        track.Links().Vector() = {L"http://x.example/t"};
        database.trk_insert(
            odb::TrackId_t(odb::Name_t(L"T" + std::to_wstring(t)), odb::TrackType_t::UserTrack),
            track);
    }
    // Has to come before the route is built, which looks up W0 at (0, 0) and W1 at (800, 900).
    for (int i = 0; i < 100 * scale; ++i)
    {
        odb::Waypoint_t waypoint(PublishPosition(i * 800, i * 900));
        waypoint.Links(odb::Links_t({L"http://x.example/w"}));
        database.wpt_insert(odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                              odb::WaypointType_t::UserWaypoint),
                            waypoint);
    }
    const odb::WaypointId_t from(odb::Name_t(L"W0"), odb::WaypointType_t::UserWaypoint);
    const odb::WaypointId_t to(odb::Name_t(L"W1"), odb::WaypointType_t::UserWaypoint);
    // All the leg positions go into the single leg from W0 to W1, so the route has two waypoints
    // at either scale and only the path between them grows.
    geo::Polyline_t through;
    for (int i = 0; i < 5000 * scale; ++i)
        through.push_back(PublishPosition(i % 400 * 200, i * 540));
    odb::Route_t route;
    // A path is stored with the waypoint it leads to, so the first waypoint gets an empty one and
    // W1 gets the whole leg.
    route.push_back(odb::RouteWaypoint_t(from, odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteWaypoint_t(to, odb::Path_t()),
                    odb::Path_t(database.wpt_find(from)->second.Position(),
                                database.wpt_find(to)->second.Position(), through));
    database.rte_insert_noAutoname(odb::RouteId_t(odb::Name_t(L"R"), false), route);
    made->MainTrackId(odb::TrackId_t(odb::Name_t(L"T0"), odb::TrackType_t::UserTrack));
    return *made;
}

// The cache is built from the factory, so the factory is declared first; statics are destroyed in
// reverse order, so it also outlives the cache.
const map::MapCache_t& PublishCache()
{
    static const mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    static const map::MapCache_t cache(factory, map::MapCache_t::TileCaching);
    return cache;
}

void BM_Gpx_CreateGpxFile(benchmark::State& state)
{
    const adv::Adventure_t& adventure = PublishAdventure(static_cast<int>(state.range(0)));
    const thr::CancelRequestedFunctor_t never(nullptr);
    // Constructed after the adventure has been fetched, so that building the fixture falls outside
    // its lifetime.
    const bench::PeakHeap_t peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            adventure.CreateGpxFile(PublishCache(), never, &FixedCostDem).size());
    peak.Report(state);
}

void BM_Gpx_WriteDocument(benchmark::State& state)
{
    const adv::Adventure_t& adventure = PublishAdventure(static_cast<int>(state.range(0)));
    const thr::CancelRequestedFunctor_t never(nullptr);
    const bench::PeakHeap_t peak;
    for (auto _ : state)
    {
        // The copy is made inside the timed loop, so its time and memory count towards the
        // reference along with the writing.
        const odb::Database_t copy(adventure.Database());
        std::ostringstream text;
        gpxex::WriteDocument(text, copy, never, gpxex::WriteExtensionMode_t::Both);
        // The stream is new in each iteration, so the position is the length of the whole document
        // held in memory.
        benchmark::DoNotOptimize(text.tellp());
    }
    peak.Report(state);
}

// A custom map of that many 1024 x 1024 JPEG images (one file each), made once per count.
adv::Adventure_t& MapsAdventure(int images)
{
    static std::map<int, std::unique_ptr<adv::Adventure_t>> adventures;
    std::unique_ptr<adv::Adventure_t>& made = adventures[images];
    if (made)
        return *made;
    const std::wstring folder = PublishBenchFolder().W("maps-" + std::to_string(images));
    made = std::make_unique<adv::Adventure_t>("maps", folder);
    made->InitializePaths(folder);
    // One solid-colour image is saved under every name, so the files differ in name alone and each
    // costs the same to read.
    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(0x336699);
    using Degrees_t = glo::Optional_t<double>;
    // A template with only the box set. Each overlay below copies it and adds its own image path,
    // so all the images cover the same area.
    const odb::KmlGroundOverlay_t boxed({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                        odb::DegreesBox_t(Degrees_t(1.0), Degrees_t(0.0),
                                                          Degrees_t(1.0), Degrees_t(0.0),
                                                          Degrees_t()));
    odb::GroundOverlayMap_t overlays;
    odb::KmlOverlayData_t::GroundOverlayIds_t ids;
    for (int i = 0; i < images; ++i)
    {
        const std::string name =
            "maps-" + std::to_string(images) + "/" + std::to_string(i) + ".jpg";
        // QImage::save does not create folders, so the folder must exist first. Repeating the call
        // for later images does no harm.
        std::filesystem::create_directories(PublishBenchFolder().Path(name).parent_path());
        image.save(QString::fromStdString(PublishBenchFolder().Path(name).string()), "JPG");
        const odb::KmlGroundOverlayId_t id("g" + std::to_string(i));
        // The path stored here and the path saved to above come from the same relative name, such
        // as maps-10/0.jpg, and must go on doing so, since both benchmarks open the files through
        // the overlays.
        overlays.emplace(
            id, odb::KmlGroundOverlay_t(boxed, std::wstring(), PublishBenchFolder().W(name)));
        // The ids listed in the map's data have to match the keys of the overlays inserted with
        // it.
        ids.insert(id);
    }
    odb::KmlOverlayData_t data;
    data.GroundOverlayIds(ids);
    made->Database().kovl_insert(odb::KmlOverlayDataId_t(odb::Name_t(L"Map")), data, overlays);
    return *made;
}

void BM_Maps_GetCustomMapWarnings(benchmark::State& state)
{
    const adv::Adventure_t& adventure = MapsAdventure(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(adventure.GetCustomMapWarnings().size());
}

void BM_Maps_ImageDimensions(benchmark::State& state)
{
    const adv::Adventure_t& adventure = MapsAdventure(static_cast<int>(state.range(0)));
    const odb::Database_t& database = adventure.Database();
    for (auto _ : state)
    {
        float pixels = 0;
        // The fixture inserts a single custom map, so the first one holds all the images.
        for (const auto& [id, overlay] : database.GovlsFromKovl(database.kovl_begin()->second))
        {
            const gdi::Size_t size = gdi::ImageDimensions(overlay.ImagePath());
            // A float is exact here: each image adds 1024 * 1024 = 1,048,576, a power of two, and
            // 100 of them make 104,857,600, still a multiple of it.
            pixels += size.width * size.height;
        }
        benchmark::DoNotOptimize(pixels);
    }
}
} // namespace

// The argument is the scale, not a count of points. A benchmark and its reference take the same
// arguments, so that each size has its counterpart.
BENCHMARK(BM_Gpx_CreateGpxFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gpx_WriteDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// Here the argument is the number of images.
BENCHMARK(BM_Maps_GetCustomMapWarnings)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Maps_ImageDimensions)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(AdventurePublish)
{
    tdb::ProductDir_t::AllowNoMap(true);
    // Guarded so that a directory which already lists something under 0 is left as it is. The
    // fixtures and the map cache are built on first use, during the run below, and so find this
    // set-up done.
    if (tdb::ProductDir().Products().count(0) == 0)
        tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
    benchmark::Initialize(&argc, argv);
    // The reporter receives the runs as they finish, so the ratios can be printed only after the
    // run. It is given the names without their BM_ prefix; renaming a benchmark means changing
    // these strings too.
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCreateGpxFile over WriteDocument of the unprepared database:\n");
    reporter.PrintTimeRatios("Gpx_CreateGpxFile", "Gpx_WriteDocument");
    std::printf("GetCustomMapWarnings over reading the images' headers:\n");
    reporter.PrintTimeRatios("Maps_GetCustomMapWarnings", "Maps_ImageDimensions");
    return 0;
}
