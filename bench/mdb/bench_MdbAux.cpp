// The map engine's extended features beside its basic point walk in one program. Ours: a tile
// of n extended points (each with a label and local fields: an alias list and a symbol) and
// n / 4 extended lines (each with a class field and a colour-style local field) in 100
// subdivisions, walked by MDB_get_1st_pnt/MDB_get_nxt_pnt and MDB_get_1st_line/
// MDB_get_nxt_line, reading every point's aliases and symbol and every line's class field and
// colour style. Reference: the plain basic-point walk over a tile of as many basic points as
// there are extended points and lines. Host reads per query are reported.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Marine.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Spread over 100 subdivisions, this gives 200 points and 50 lines in each. The count has to be a
// multiple of 400: otherwise the divisions in BenchAuxTile drop a remainder and the walks no
// longer find n + n / 4 objects.
constexpr std::uint32_t gcBenchAuxPoints = 20000;
constexpr unsigned gcBenchAuxSubdivs = 100;

// Declares the local fields 1 (aliases) and 4 (symbol) of a point. The walk finds field number k
// at index k - 1, so the symbol is read from field[3].
mdbw::LocalFieldTable_t BenchAuxPointTable()
{
    mdbw::LocalFieldTable_t t;
    t.fields = {{1, 3}, {4, 0}};
    return t;
}

// Lines have field 1 alone, the colour style, which the walk reads from field[0].
mdbw::LocalFieldTable_t BenchAuxLineTable()
{
    mdbw::LocalFieldTable_t t;
    t.fields = {{1, 1}};
    return t;
}

// The extended tile (aux true) or the basic one of as many points.
mdbw::Tile_t BenchAuxTile(std::uint32_t n, bool aux)
{
    // The same two tables encode the records and are written into the tile as its words, so the
    // reader takes the fields apart just as they were put together.
    const mdbw::LocalFieldTable_t points = BenchAuxPointTable();
    const mdbw::LocalFieldTable_t lines = BenchAuxLineTable();
    const std::uint32_t per_points = n / gcBenchAuxSubdivs;
    const std::uint32_t per_lines = per_points / 4;
    // Entry 0 is the top subdivision and holds no objects; subdivision d of the 100 filled ones is
    // at 1 + d.
    std::vector<mdbw::SubdivSpec_t> s(1 + gcBenchAuxSubdivs);
    s[0] = {1, 0, 0, 0, 0x4000, 0x4000, {}, 0};
    mdbw::Bytes_t aux_points, aux_lines;
    // One row per subdivision, with the start of its lines in column 1 and of its points in column
    // 2. These columns match the indices of aux_data and aux_words below. Column 0 stays 0, and
    // the first row belongs to the empty top subdivision.
    std::vector<std::vector<std::uint32_t>> locations = {{0, 0, 0}};
    for (unsigned d = 0; d < gcBenchAuxSubdivs; ++d)
    {
        // Taken before any record of subdivision d is appended, so the sizes so far are the
        // offsets where its own records begin.
        locations.push_back({0, static_cast<std::uint32_t>(aux_lines.size()),
                             static_cast<std::uint32_t>(aux_points.size())});
        // Centres run from -0x3200 for d = 0 to 0x3100 for d = 99 in steps of 0x100. The offsets
        // below stay between -64 and 62 in longitude, so neighbouring subdivisions do not overlap.
        const auto centre = static_cast<std::int32_t>(d) * 0x100 - 0x3200;
        s[1 + d] = {0, 1, centre, 0, 0x80, 0x80, {}, 0};
        mdbw::Bytes_t basic;
        for (std::uint32_t i = 0; i < per_points + per_lines; ++i)
        {
            // Lays the objects out in rows of 64, two units apart. Object 130 is in column 2 of
            // row 2, which gives dlon = -60 and dlat = -60.
            const auto dlon = static_cast<std::int16_t>(i % 64 * 2 - 64);
            const auto dlat = static_cast<std::int16_t>(i / 64 * 2 - 64);
            // The basic tile writes a point for the lines' share of i too, so both tiles hold the
            // same number of objects.
            if (!aux)
            {
                const mdbw::Bytes_t record = mdbw::PointRecord(3, i, dlon, dlat);
                basic.insert(basic.end(), record.begin(), record.end());
                continue;
            }
            if (i < per_points)
            {
                mdbw::AuxRecord_t r;
                r.type_byte = static_cast<std::uint8_t>(1 + i % 8);
                r.dlat = dlat;
                r.dlon = dlon;
                r.label = i;
                // Every point gets two aliases, labelled i + 1 and i + 2, and a symbol of one
                // byte, the low 8 bits of i. The walk sums the last alias read, so the label i +
                // 2.
                r.local_fields = mdbw::LocalFields(
                    points, {{1, mdbw::AliasData(4, {{i + 1, 0, 2}, {i + 2, 1, 3}})},
                             {4, {static_cast<std::uint8_t>(i)}}});
                const mdbw::Bytes_t record = mdbw::AuxRecord(r);
                aux_points.insert(aux_points.end(), record.begin(), record.end());
            }
            else
            {
                mdbw::AuxRecord_t r;
                r.type_byte = 3;
                r.subtype = 1;
                r.dlat = dlat;
                r.dlon = dlon;
                r.geometry = mdbw::AuxGeometry({{1, 1}, {2, -1}, {1, 2}});
                r.label = i;
                r.class_fields = mdbw::ClassField(0x45, {});
                r.local_fields = mdbw::LocalFields(lines, {{1, mdbw::Le16(0x1C5)}});
                const mdbw::Bytes_t record = mdbw::AuxRecord(r);
                aux_lines.insert(aux_lines.end(), record.begin(), record.end());
            }
        }
        s[1 + d].sections[0] = basic;
        // The extended tile leaves section 0 empty, so its subdivisions announce no kinds of basic
        // objects.
        if (aux)
            s[1 + d].kinds = 0;
    }
    // The closing row: a subdivision's records end where the next row starts, and the last
    // subdivision needs such an end as well. That makes 102 rows for 101 subdivisions.
    locations.push_back({0, static_cast<std::uint32_t>(aux_lines.size()),
                         static_cast<std::uint32_t>(aux_points.size())});
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    if (aux)
    {
        const mdbw::AuxLocations_t l = mdbw::AuxLocations(locations, 0x7);
        v.ext_offsets = l.records;
        v.ext_offsets_rec_size = l.rec_size;
        v.ext_offsets_flags = l.flags;
        v.aux_data[1] = aux_lines;
        v.aux_data[2] = aux_points;
        lines.Words(v.aux_words[1]);
        points.Words(v.aux_words[2]);
    }
    return mdbw::MakeTile(v);
}

const mdbw::Tile_t& BenchAuxData(std::uint32_t n, bool aux)
{
    // Kept for the life of the program, because the benchmark library may call a benchmark
    // function several times while it settles the iteration count. The flag is part of the key, as
    // both kinds of tile are built for the same n.
    static std::map<std::pair<std::uint32_t, bool>, std::unique_ptr<mdbw::Tile_t>> tiles;
    auto& tile = tiles[{n, aux}];
    if (!tile)
        tile = std::make_unique<mdbw::Tile_t>(BenchAuxTile(n, aux));
    return *tile;
}

// The tile opened, searching the whole world.
class BenchAuxOpen_t : public bench::MdbTileOpen_t
{
public:
    BenchAuxOpen_t(const mdbw::Tile_t& tile) : MdbTileOpen_t(tile)
    {
        // With 2^31 units for 180 degrees, 0x40000000 is 90 degrees, so the outer box reaches from
        // pole to pole and around the globe. It is set before Open and used by each walk from then
        // on.
        Wa()->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
        Wa()->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    }
};

void BM_AuxWalk_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchAuxOpen_t tile(BenchAuxData(n, true));
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    MDB_work_area_tag_type* wa = tile.Wa();
    // Taken after Open, so the reads made while opening the tile are left out of the count.
    const std::uint64_t reads_before = tile.Host().Reads();
    std::uint64_t found = 0;
    std::uint64_t sum = 0;
    // One line object serves all iterations. Its ual part is cleared before MDB_init_line and
    // released once, after the last walk.
    MDB_uline_type line;
    line.ual = {};
    MDB_init_line(&line, 0);
    for (auto _ : state)
    {
        MDB_upnt_type p;
        // Any status but 0 ends the walk, whether it is the end of the data or a failure. The
        // comparison of found after the loop tells a walk that stopped early from a full one.
        for (int status = MDB_get_1st_pnt(wa, &p, nullptr); status == 0;
             status = MDB_get_nxt_pnt(wa, &p, nullptr))
        {
            mdb_lcl_alias_info_type info;
            mdb_lcl_alias_type aliases[4];
            std::uint32_t read = 0;
            std::uint32_t symbol = 0;
            // Each call needs the result of the one before: info leads to the aliases, and read -
            // 1 is a valid index because each point was written with two aliases.
            if (mdb_get_lcl_alias_info(wa, mdb_lcl_aliases(&p.lcl), 0, &info) == 0 &&
                mdb_get_lcl_aliases(wa, &info, aliases, 4, &read) == 0 &&
                MDB_get_lcl_pnt_symbol(wa, p.lcl.field[3], &symbol) == 0)
                sum += aliases[read - 1].label + symbol;
            ++found;
        }
        MDB_aux_info_tag_type aux;
        for (int status = MDB_get_1st_line(wa, &line, 100, &aux); status == 0;
             status = MDB_get_nxt_line(wa, &line, 100, &aux))
        {
            std::uint8_t first = 0;
            std::uint8_t second = 0;
            // The sum takes in the colour style, the class field value and the point count, so the
            // compiler cannot drop these reads as unused.
            if (MDB_get_lcl_color_style(wa, line.ual.lcl.field[0], &first, &second) == 0)
                sum += first + second + static_cast<std::uint32_t>(aux.depth.value) +
                       line.ual.points.count;
            ++found;
        }
    }
    benchmark::DoNotOptimize(sum);
    // For n = 20,000 each iteration has to find 20,000 points and 5,000 lines, 25,000 in all.
    if (found != static_cast<std::uint64_t>(state.iterations()) * (n + n / 4))
        state.SkipWithError("walked wrong");
    mdb_free_ual(&line.ual);
    // An average over all iterations, the first one included.
    state.counters["host_reads_per_query"] =
        static_cast<double>(tile.Host().Reads() - reads_before) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (n + n / 4)));
}

void BM_AuxWalk_Basic(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchAuxOpen_t tile(BenchAuxData(n, false));
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    const std::uint64_t reads_before = tile.Host().Reads();
    std::uint64_t found = 0;
    for (auto _ : state)
    {
        MDB_upnt_type p;
        for (int status = MDB_get_1st_pnt(tile.Wa(), &p, nullptr); status == 0;
             status = MDB_get_nxt_pnt(tile.Wa(), &p, nullptr))
            ++found;
    }
    // The same total as in the extended walk, here made up of points alone, so the times of both
    // benchmarks cover equal numbers of objects.
    if (found != static_cast<std::uint64_t>(state.iterations()) * (n + n / 4))
        state.SkipWithError("walked wrong");
    state.counters["host_reads_per_query"] =
        static_cast<double>(tile.Host().Reads() - reads_before) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (n + n / 4)));
}

BENCHMARK(BM_AuxWalk_Ours)->Arg(gcBenchAuxPoints)->Arg(10 * gcBenchAuxPoints);
// Takes the same sizes as the extended walk, 20,000 and 200,000, so that the ratios compare tiles
// of equal n.
BENCHMARK(BM_AuxWalk_Basic)->Arg(gcBenchAuxPoints)->Arg(10 * gcBenchAuxPoints);
} // namespace

KELVANE_BENCH_MAIN(MdbAux)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("AuxWalk_Ours", "AuxWalk_Basic");
    benchmark::Shutdown();
    return 0;
}
