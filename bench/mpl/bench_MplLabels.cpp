// Labels of a writer-made tile of n and 10n labelled lines read through the map object twice:
// the first pass decodes each label and fills the map's label cache, the second is answered
// from the cache. Beside them the same decodes through the engine's label call alone
// (MDB_get_lbl_id_ex into a wide buffer), on the same open map.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/map/mpl_Map.h"

#include "FIL/fil_CachedReadFile.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Compares three ways of reading the same labels: through a map copy with an empty cache, through
// a copy whose cache is already filled, and straight through the engine. BenchMapOf() writes a
// tile for a given number of lines, opens it and keeps it, together with the label ids in line
// order. The three benchmarks fetch that shared map before timing and walk the same ids, so their
// times can be divided by each other, which main does once they have run.
constexpr std::uint32_t gcBenchLines = 1000;
// Lines per subdivision (their number within it has 12 bits).
constexpr std::uint32_t gcBenchLinesPerSubdiv = 4000;

// The tile's folder, its files read with a cache of 256 pages.
class BenchFolderDatabase_t : public mpl::FolderMapsDatabase_t
{
public:
    using mpl::FolderMapsDatabase_t::FolderMapsDatabase_t;
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override
    {
        return glo::SmartPtr_t<fil::FileIntf_t>(new fil::CachedReadFile_t(Path() + name, 256));
    }
};

// The folder comes first so that it is destroyed last, after the map that reads its files. The ids
// are those the label area gave out, one for each line.
struct BenchMap_t
{
    tst::ScratchFolder_t folder;
    std::unique_ptr<mpl::Map_t> map;
    std::vector<std::uint32_t> ids;
};

// n lines of line type 6, each with a street name of its own, in child subdivisions of
// gcBenchLinesPerSubdiv lines.
const BenchMap_t& BenchMapOf(std::uint32_t n)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so a finished map is kept for each n and the tile is not written again. There is no
    // lock: these benchmarks are registered without threads.
    static std::map<std::uint32_t, std::unique_ptr<BenchMap_t>> made;
    std::unique_ptr<BenchMap_t>& data = made[n];
    if (data)
        return *data;
    data = std::make_unique<BenchMap_t>();
    static const char* const parts[] = {"MAIN", "OAK",   "MILL",  "CHURCH", "HIGH",
                                        "PARK", "ELM",   "NORTH", "LAKE",   "RIVER",
                                        "HILL", "SOUTH", "WEST",  "EAST",   "STATION"};
    // The fixed seed gives the same names in every run. The number at the end of a name, as in OAK
    // MILL STREET 17, keeps two lines from sharing a text when the same words are drawn.
    std::mt19937 random(11);
    mdbw::LabelArea_t area;
    for (std::uint32_t i = 0; i < n; ++i)
        data->ids.push_back(
            area.Add(mdbw::EightBitLabel(std::string(parts[random() % 15]) + " " +
                                         parts[random() % 15] + " STREET " + std::to_string(i))));

    // Rounded up: 1,000 lines need one child and 10,000 need three, the last of them holding
    // 2,000.
    const std::uint32_t children = (n + gcBenchLinesPerSubdiv - 1) / gcBenchLinesPerSubdiv;
    std::vector<mdbw::SubdivSpec_t> s(1 + children);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    for (std::uint32_t i = 0; i < n; ++i)
    {
        mdbw::SubdivSpec_t& child = s[1 + i / gcBenchLinesPerSubdiv];
        child.level = 0;
        // Parents are counted from one, so this is s[0].
        child.parent = 1;
        child.lat = 0x1000;
        child.half_width = child.half_height = 0x400;
        const mdbw::Bytes_t record = mdbw::ShapeRecord(
            6, data->ids[i], static_cast<std::int16_t>(i % 512), 0, mdbw::EncodeDeltas({{1, 1}}));
        child.sections[2].insert(child.sections[2].end(), record.begin(), record.end());
    }
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    // Has to name the type given to ShapeRecord above.
    v.type_lists[0] = {6, 0, 0};
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    // The records already hold ids from this area, so the same area must go into the tile, and
    // before the tile is split into files.
    mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
    for (const auto& [name, bytes] : tile.SeparateFiles("12345678"))
        data->folder.Write(
            name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Opened last, when the files are in the folder.
    data->map = std::make_unique<mpl::Map_t>(
        1, mpl::MapsDatabase_t(new BenchFolderDatabase_t(data->folder.W())), L"12345678", L"");
    return *data;
}

// The first pass: a copy of the map starts with an empty label cache.
void BM_Labels_FirstPass(benchmark::State& state)
{
    const BenchMap_t& data = BenchMapOf(static_cast<std::uint32_t>(state.range(0)));
    std::size_t characters = 0;
    for (auto _ : state)
    {
        // The copy is made inside the loop because the first read of a label fills the cache: a
        // copy kept between iterations would measure cached reads from the second one on. Making
        // and destroying it is therefore part of the measured time.
        const mpl::Map_t fresh(*data.map);
        // Set back for each pass, so that the final value is the length of one pass and not of
        // them all.
        characters = 0;
        for (const std::uint32_t id : data.ids)
            characters += fresh.GetLabel(id, 0).size();
    }
    benchmark::DoNotOptimize(characters);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}

void BM_Labels_CachedPass(benchmark::State& state)
{
    const BenchMap_t& data = BenchMapOf(static_cast<std::uint32_t>(state.range(0)));
    const mpl::Map_t warm(*data.map);
    std::size_t characters = 0;
    // Fills the cache before timing starts, and the total length becomes the reference for the
    // check after the loop.
    for (const std::uint32_t id : data.ids)
        characters += warm.GetLabel(id, 0).size();
    const std::size_t expected = characters;
    for (auto _ : state)
    {
        characters = 0;
        for (const std::uint32_t id : data.ids)
            characters += warm.GetLabel(id, 0).size();
    }
    if (characters != expected)
        state.SkipWithError("cached texts differ");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}

void BM_Labels_Raw(benchmark::State& state)
{
    const BenchMap_t& data = BenchMapOf(static_cast<std::uint32_t>(state.range(0)));
    MDB_work_area_tag_type& wa = data.map->WorkArea();
    wchar_t text[mpl::Map_t::gcLabelChars];
    bool right = true;
    // Works on the shared map's own work area, with no map copy and no label cache in between. The
    // id is a loop copy because the call takes its address.
    for (auto _ : state)
        for (std::uint32_t id : data.ids)
        {
            // The size is passed in bytes, not characters. A failure is only noted here and
            // reported after the loop, which keeps the reporting out of the timing.
            if (MDB_get_lbl_id_ex(&wa, &id, MDB_LBL_KIND_LABEL, reinterpret_cast<char*>(text),
                                  sizeof text, 0, nullptr) != 0)
                right = false;
            benchmark::DoNotOptimize(text);
        }
    if (!right)
        state.SkipWithError("decoded wrong");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.ids.size()));
}
} // namespace

// The argument is the number of lines, which also picks the map that BenchMapOf() returns.
BENCHMARK(BM_Labels_FirstPass)->Arg(gcBenchLines)->Arg(10 * gcBenchLines);
BENCHMARK(BM_Labels_CachedPass)->Arg(gcBenchLines)->Arg(10 * gcBenchLines);
BENCHMARK(BM_Labels_Raw)->Arg(gcBenchLines)->Arg(10 * gcBenchLines);

KELVANE_BENCH_MAIN(MplLabels)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the engine's label call alone (goal: first pass at most 1.3):\n");
    // The first name is the one measured and the second the one it is divided by, so a value below
    // 1 means the map object was faster than the engine call.
    reporter.PrintTimeRatios("Labels_FirstPass", "Labels_Raw");
    std::printf("\nTime over the engine's label call alone (goal: cached pass at most 0.2):\n");
    reporter.PrintTimeRatios("Labels_CachedPass", "Labels_Raw");
    benchmark::Shutdown();
    return 0;
}
