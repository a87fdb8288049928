// Loading a folder of adventure packages into the collection (adv::Manager_t::AddFromDirectory)
// beside a plain loop over the same packages that does only the reading every load needs: each
// metadata document read whole, parsed and validated by the XML runtime's reader into the
// binding, and each database file read through doc::Input_t into a geographic database, with
// the points of its tracks, which come from the tracks' segment files beside it (the floor). 100
// and 1,000 packages made by the benchmark, each of one main track of 5,000 points and 50
// waypoints. Prints the load as a multiple of the floor, and the peak heap of each run.

#include "ADV/OADV1/oadv1_Adventure.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Manager.h"
#include "DOC/doc_Input.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/settings/odb_Registry.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_ResourceId.h"
#include "XML/xml_Document.h"
#include "XML/xml_IStream.h"

#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int scCollectionTrackPoints = 5000;
constexpr int scCollectionWaypoints = 50;

const tst::ScratchFolder_t& CollectionBenchFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

std::string CollectionFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of that many packages, made once per count: one package written by an adventure,
// copied whole, each copy's metadata document given its own id.
fs::path CollectionPackages(int count)
{
    static std::map<int, fs::path> folders;
    fs::path& folder = folders[count];
    if (!folder.empty())
        return folder;
    folder = CollectionBenchFolder().Path("packages-" + std::to_string(count));
    const fs::path first = folder / "p0.adb";
    adv::Adventure_t adventure("p0", glo::FromUtf8(first.string()));
    odb::Track_t track;
    for (int i = 0; i < scCollectionTrackPoints; ++i)
    {
        odb::Trackpoint_t point(
            geo::Position_t(geo::Semicircle_t(i % 300 * 900), geo::Semicircle_t(i * 700)));
        point.mTime = glo::Time_t(1000000 + 4L * i);
        point.mAltitude = 200.0 + i % 70;
        track.push_back(point);
    }
    const odb::TrackId_t key(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack);
    const int step = scCollectionTrackPoints / scCollectionWaypoints;
    for (int i = 0; i < scCollectionWaypoints; ++i)
    {
        const odb::Trackpoint_t& at = track[static_cast<unsigned long>(i * step)];
        odb::Waypoint_t waypoint(at.Position());
        waypoint.CreationTime(at.mTime);
        adventure.Database().wpt_insert(odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                                          odb::WaypointType_t::UserWaypoint),
                                        waypoint);
    }
    adventure.Database().trk_insert(key, track);
    adventure.MainTrackId(key);
    adventure.CalculateProperties();
    adventure.Write();
    const std::string document = CollectionFileBytes(first / "metadata.adv");
    const std::string idElement = "<GlobalId>p0</GlobalId>";
    const auto at = document.find(idElement);
    for (int i = 1; i < count; ++i)
    {
        const std::string id = "p" + std::to_string(i);
        const fs::path copy = folder / (id + ".adb");
        fs::copy(first, copy, fs::copy_options::recursive);
        std::ofstream(copy / "metadata.adv", std::ios::binary) << std::string(document).replace(
            at, idElement.size(), "<GlobalId>" + id + "</GlobalId>");
    }
    return folder;
}

void BM_Collection_AddFromDirectory(benchmark::State& state)
{
    const std::wstring folder =
        glo::FromUtf8(CollectionPackages(static_cast<int>(state.range(0))).string());
    const bench::PeakHeap_t peak;
    for (auto _ : state)
    {
        state.PauseTiming();
        adv::Manager().Clear();
        state.ResumeTiming();
        adv::Manager().AddFromDirectory(folder);
    }
    if (std::distance(adv::Manager().Begin(), adv::Manager().End()) != state.range(0))
        state.SkipWithError("not every package was loaded");
    peak.Report(state);
    adv::Manager().Clear();
}

void BM_Collection_PlainRead(benchmark::State& state)
{
    const fs::path folder = CollectionPackages(static_cast<int>(state.range(0)));
    const xml::Namespaces_t namespaces =
        oadv1::Namespaces(win::ResourceId_t(L"OrveltAdventurev1.xsd"));
    const odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    const bench::PeakHeap_t peak;
    for (auto _ : state)
        for (const auto& entry : fs::directory_iterator(folder))
        {
            const std::string bytes = CollectionFileBytes(entry.path() / "metadata.adv");
            xml::IBytesStream_t stream(bytes, glo::FromUtf8(entry.path().string()), namespaces);
            xml::Document_t document;
            document.Read(stream);
            benchmark::DoNotOptimize(document.Get<oadv1::Adventure_t>().GlobalId());
            odb::Database_t database(odb::Name_t(preferences.Name()), preferences.WptNameLength());
            doc::Input_t in(glo::FromUtf8((entry.path() / "data.odb").string()));
            database.read(in);
            // A track's points come from its segment file when first walked.
            std::size_t points = 0;
            for (auto track = database.trk_begin(); track != database.trk_end(); ++track)
                for (auto point = track->second.begin(); point != track->second.end(); ++point)
                    ++points;
            benchmark::DoNotOptimize(points);
        }
    peak.Report(state);
}
} // namespace

BENCHMARK(BM_Collection_AddFromDirectory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collection_PlainRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(AdventureCollection)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nAddFromDirectory over reading the same files plainly (1 is equal):\n");
    reporter.PrintTimeRatios("Collection_AddFromDirectory", "Collection_PlainRead");
    return 0;
}
