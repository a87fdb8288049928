// The address search on one map: a writer-made format-2 tile whose street index holds MAIN ST
// on `links` links, each with a house-number stream of 40 ranges, searched for 12 MAIN ST
// with 1, 10 and 50 results; beside the same (street, city, postcode, range) rows in an
// in-memory SQLite (SQLCipher) table with an index on the street, queried for the rows of the
// street ordered by their distance from the number, as many as the search returns (both rate
// every range of the street).
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/search/mdb_AdrSearch.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_AdrStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// The smaller of the two sizes; the benchmarks also run with ten times as many links. With 40
// ranges on two sides, 100 links make 8,000 ranges and 1,000 links make 80,000.
constexpr int gcBenchAdrLinks = 100;
constexpr int gcBenchAdrSearchRanges = 40;

// BM_AdrSearch_Ours puts this into the seam that fetches link geometry. It leaves the line
// untouched and returns 3 on every call, so the measured search reads no link geometry from the
// tile.
int BenchAdrNoLines(MDB_work_area_tag_type*, MDB_uline_type*, std::uint32_t, void*)
{
    return 3;
}

// main is the value the label area returned for the street: the links name their street by it, and
// the search asks for it as street_label.
struct BenchAdrTile
{
    std::uint32_t main = 0;
    std::unique_ptr<mdbt::OpenedTile_t> opened;
};

BenchAdrTile BenchAdrMakeTile(int count)
{
    mdbw::LabelArea_t area;
    BenchAdrTile b;
    b.main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                          "ST"));
    // Both sides climb by 10 per range: A odd, B even.
    mdbw::AdrStream_t w({.start = 1});
    // With a start of 1, range 0 covers 1 to 9 on side A and 2 to 10 on side B, range 1 covers 11
    // to 19 and 12 to 20, and so on. Number 12 thus lies on side B of range 1 of each link.
    for (int i = 0; i < gcBenchAdrSearchRanges; ++i)
        w.RangeBoth(std::nullopt, 9, 1, mdbw::AdrLengthB_t::SameAsA);
    mdbw::AdrHeader2Spec_t spec;
    spec.stream = w.Bytes();
    const mdbw::Bytes_t data = mdbw::AdrHeader2(spec);
    const mdbw::Tile_t tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetLinks2_t links;
            std::vector<std::uint32_t> ids;
            // The links are all alike, with one label and one address stream, so the number of
            // equally good matches grows with count.
            for (int i = 0; i < count; ++i)
            {
                mdbw::NetLink2_t l;
                l.labels = {{b.main, false}};
                l.address = mdbw::Bytes_t(data.begin() + 1, data.end());
                ids.push_back(links.Add(l));
            }
            mdbw::PutNetLinks2(t.Get("NET"), links);
            // Counts the bits needed to write the size of the link data, so that an offset into
            // the data fits the field. A size of 300 gives 9 bits.
            unsigned bits = 0;
            for (auto n = links.Data().size(); n != 0; n >>= 1)
                ++bits;
            std::vector<std::vector<std::pair<std::uint32_t, unsigned>>> rows;
            // A row is four (value, width) fields of 2, bits, 2 and 2 bits. Their sum is the 6 +
            // bits given as the row width below, so the two must change together.
            for (std::uint32_t id : ids)
                rows.push_back({{0, 2}, {id, bits}, {0, 2}, {0, 2}});
            mdbw::PutNetBitRoadTable(t.Get("NET"), static_cast<std::uint16_t>(6 + bits), rows);
        });
    b.opened = std::make_unique<mdbt::OpenedTile_t>(tile, false);
    // A tile that does not open ends the program, so callers get an open one.
    if (b.opened->Open() != 0)
        std::abort();
    return b;
}

void BM_AdrSearch_Ours(benchmark::State& state)
{
    const int links = static_cast<int>(state.range(0));
    const auto n = static_cast<std::uint32_t>(state.range(1));
    BenchAdrTile b = BenchAdrMakeTile(links);
    // The seams are shared by the whole program. This copy is put back at the end, or later
    // benchmarks would run with the replaced geometry function.
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().fetch_link_geo_feature_frmt2 = BenchAdrNoLines;
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    // Holds exactly the n results asked for. The check of out[0] relies on n being at least 1, as
    // it is for 1, 10 and 50.
    std::vector<MDB_ainfo_type> out(n);
    MDB_dsrd_adr_type d{};
    d.number = "12";
    d.street_label = static_cast<std::int32_t>(b.main);
    d.postcode = -1;
    for (auto _ : state)
    {
        if (MDB_adr_srch(b.opened->Wa(), &d, &line, 64, out.data(), n, 0, nullptr, 0) != 0 ||
            out[0].number != 12)
            state.SkipWithError("search failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Every link header is read once per pass.
    state.counters["link_headers"] = 2.0 * links;
    mdb_free_ual(&line.ual);
    mdb_seams() = saved;
}

void BM_AdrSearch_Sqlite(benchmark::State& state)
{
    const int links = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // The BEGIN at the end opens a transaction that lasts until the COMMIT after the inserts, so
    // the rows are not committed one by one.
    sqlite3_exec(db,
                 "CREATE TABLE ranges (street TEXT, city INT, postcode INT, lo INT, hi INT, "
                 "link INT, side INT); CREATE INDEX by_street ON ranges (street); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ranges VALUES ('MAIN ST', -1, -1, ?, ?, ?, ?)", -1, &insert,
                       nullptr);
    for (int l = 0; l < links; ++l)
        for (int r = 0; r < gcBenchAdrSearchRanges; ++r)
            for (int side = 0; side < 2; ++side)
            {
                // The same numbers as in the tile: r = 1 gives 11 to 19 for side 0 and 12 to 20
                // for side 1.
                sqlite3_bind_int(insert, 1, 1 + 10 * r + side);
                sqlite3_bind_int(insert, 2, 9 + 10 * r + side);
                sqlite3_bind_int(insert, 3, l);
                sqlite3_bind_int(insert, 4, side);
                sqlite3_step(insert);
                // A statement must be reset before it can be bound and stepped again.
                sqlite3_reset(insert);
            }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    // Ranks by distance outside a range and by parity inside it. For 12, the range 12 to 20 rates
    // 0, 11 to 19 rates 12 - 11 = 1 for the wrong parity, 2 to 10 rates 2 and 1 to 9 rates 3.
    sqlite3_prepare_v2(db,
                       "SELECT link, lo, hi, side FROM ranges WHERE street = 'MAIN ST' ORDER BY "
                       "CASE WHEN ?1 < lo THEN lo - ?1 WHEN ?1 > hi THEN ?1 - hi "
                       "ELSE (?1 - lo) % 2 END LIMIT ?2",
                       -1, &select, nullptr);
    for (auto _ : state)
    {
        sqlite3_bind_int(select, 1, 12);
        sqlite3_bind_int(select, 2, n);
        int rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
        {
            benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
            ++rows;
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(rows);
    }
    // Finalized before the close, since sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(select);
    sqlite3_close(db);
}
} // namespace

BENCHMARK(BM_AdrSearch_Ours)
    ->ArgsProduct({{gcBenchAdrLinks, 10 * gcBenchAdrLinks}, {1, 10, 50}})
    ->Unit(benchmark::kMicrosecond);
// The same six pairs of link count and result count as above, so each search run has an SQLite run
// to be compared with.
BENCHMARK(BM_AdrSearch_Sqlite)
    ->ArgsProduct({{gcBenchAdrLinks, 10 * gcBenchAdrLinks}, {1, 10, 50}})
    ->Unit(benchmark::kMicrosecond);

KELVANE_BENCH_MAIN(AddressSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over SQLite ordering the same street's ranges by distance (in memory):\n");
    reporter.PrintTimeRatios("AdrSearch_Ours", "AdrSearch_Sqlite");
    benchmark::Shutdown();
    return 0;
}
