// Point information per second over n and 10n points of a writer-made tile served from memory:
// full records (house number, street label, city, postcode, phone, exit, brand) read and
// converted to system text by MDB_get_pinfo_with_opts, beside a plain memcpy of each record's
// bytes plus one glibc iconv call converting its texts (street and house number, phone) from
// code page 1252 to wchar_t.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The smaller tile size. BenchPinfoData also compares against it to choose a cache slot.
constexpr std::uint32_t gcBenchPinfoPoints = 50000;
// House number, street, city, postcode, phone, exit and a 2-byte brand.
constexpr std::uint32_t gcBenchPinfoFlags = 0x3F | 0x80000 | 1u << 17;

struct BenchPinfoTile_t
{
    // Runs parallel to records and texts: entry i is the value PutPinfoTable returned for record
    // i, and the benchmark passes it as the point's info_offset.
    std::vector<std::uint32_t> indexes;
    std::vector<mdbw::Bytes_t> records;
    // Each record's texts as stored in the map's code page, one after the other.
    std::vector<std::string> texts;
    std::unique_ptr<mdbw::TileHost_t> host;
    MDB_work_area_tag_type* wa = nullptr;

    // Builds the records, their matching plain texts and the tile, then opens the tile once. All
    // of this happens before any timed loop.
    explicit BenchPinfoTile_t(std::uint32_t n)
    {
        static const char* const streets[] = {"MAIN ST", "OAK AVE", "MILL RD",    "CHURCH LN",
                                              "HIGH ST", "PARK DR", "STATION RD", "ELM CT"};
        std::mt19937 random(11);
        mdbw::LabelArea_t area;
        std::vector<std::uint32_t> street_ids;
        // Labels are added once per street, and records refer to them by the returned id, so many
        // records share the same eight labels.
        for (const char* street : streets)
            street_ids.push_back(area.Add(mdbw::EightBitLabel(street)));
        for (std::uint32_t i = 0; i < n; ++i)
        {
            // The modulus must equal the number of entries in streets, as the result indexes both
            // streets and street_ids.
            const std::uint32_t street = random() % 8;
            const std::string house = std::to_string(random() % 9000 + 1);
            // Adding 1,000,000 to a remainder of at most 8,999,998 always gives seven digits, so
            // every phone number has ten.
            const std::string phone = "555" + std::to_string(1000000 + random() % 8999999);
            // The fields must follow the order and presence that gcBenchPinfoFlags announces, as
            // one flag word describes the whole table. BM_PointInfo_Ours checks two of them: the
            // city, 1 in every record, and the brand, the low 16 bits of the record number.
            records.push_back(mdbw::PinfoRecord(i & 0x3FFFFF, {},
                                                {mdbw::BcdPlus(house),
                                                 mdbw::LeN(street_ids[street], 3),
                                                 {1},
                                                 {1},
                                                 mdbw::BcdPlus(phone),
                                                 mdbw::LeN(0x800000 | 7, 3),
                                                 {1},
                                                 {2},
                                                 mdbw::LeN(i & 0xFFFF, 2)}));
            // Uses the same house, street and phone as the record, so both benchmarks convert the
            // same content.
            texts.push_back(house + " " + streets[street] + phone);
        }
        mdbw::Tile_t tile = mdbw::MakeTile({});
        mdbw::Subfile_t& lbl = tile.Get("LBL");
        indexes = mdbw::PutPinfoTable(lbl, records, 0, gcBenchPinfoFlags);
        mdbw::PutLabelArea(lbl, area, 9);
        // The name given to SeparateFiles must be the one MDB_open asks for below.
        host = std::make_unique<mdbw::TileHost_t>(tile.SeparateFiles("B"), false, 4096);
        // Raw storage that MDB_create_work_area then sets up, so the destructor has to destroy the
        // work area explicitly before it releases the memory.
        wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
        MDB_create_work_area(wa);
        if (MDB_open(wa, "B", nullptr, host->Handle()) != 0)
            throw std::runtime_error("tile refused");
    }
    // The host is a member and is destroyed after this body, so it still exists while MDB_close
    // runs.
    ~BenchPinfoTile_t()
    {
        MDB_close(wa);
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
    }
    // A copy would hold the same work area pointer, and both destructors would release it.
    BenchPinfoTile_t(const BenchPinfoTile_t&) = delete;
    BenchPinfoTile_t& operator=(const BenchPinfoTile_t&) = delete;
};

// Builds a tile on first use and keeps it, since the library may call a benchmark function several
// times while it settles the iteration count. There are two slots: 50,000 points takes the first
// and any other n the second, so a third size would need a slot of its own.
const BenchPinfoTile_t& BenchPinfoData(std::uint32_t n)
{
    static std::unique_ptr<BenchPinfoTile_t> tiles[2];
    auto& tile = tiles[n == gcBenchPinfoPoints ? 0 : 1];
    if (!tile)
        tile = std::make_unique<BenchPinfoTile_t>(n);
    return *tile;
}

void BM_PointInfo_Ours(benchmark::State& state)
{
    const BenchPinfoTile_t& data = BenchPinfoData(static_cast<std::uint32_t>(state.range(0)));
    MDB_upnt_type point;
    MDB_init_pnt(&point, 0x10001);
    point.type = 0x2A;
    MDB_upinfo_tag_type info;
    bool right = true;
    for (auto _ : state)
        for (std::uint32_t index : data.indexes)
        {
            // Only the offset changes between reads; the rest of the point is set up once before
            // the loop.
            point.info_offset = static_cast<std::int32_t>(index);
            if (MDB_get_pinfo_with_opts(data.wa, &info, &point, 0) != 0)
                right = false;
            benchmark::DoNotOptimize(info);
        }
    // After the loop info holds the last record, which shows that the reads delivered real data.
    // With 500,000 points the last number is 499,999, and its low 16 bits are 41,247.
    if (!right || info.brand != ((data.indexes.size() - 1) & 0xFFFF) || info.city != 1)
        state.SkipWithError("read wrong");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.indexes.size()));
}

void BM_PointInfo_Reference(benchmark::State& state)
{
    const BenchPinfoTile_t& data = BenchPinfoData(static_cast<std::uint32_t>(state.range(0)));
    iconv_t converter = iconv_open("WCHAR_T", "CP1252");
    std::uint8_t copy[64];
    wchar_t text[64];
    for (auto _ : state)
        for (std::size_t i = 0; i < data.records.size(); ++i)
        {
            const mdbw::Bytes_t& record = data.records[i];
            // The cap keeps a record longer than 64 bytes from overrunning the copy.
            std::memcpy(copy, record.data(), std::min(record.size(), sizeof copy));
            benchmark::DoNotOptimize(copy);
            const std::string& texts = data.texts[i];
            // iconv wants a pointer to non-const text although it only reads the input, hence the
            // cast.
            char* in = const_cast<char*>(texts.data());
            std::size_t in_left = texts.size();
            char* out = reinterpret_cast<char*>(text);
            // The longest text is 4 + 1 + 10 + 10 = 25 characters (house number, space, street,
            // phone), well inside the 63 that remain after one is held back.
            std::size_t out_left = sizeof text - sizeof(wchar_t);
            iconv(converter, &in, &in_left, &out, &out_left);
            benchmark::DoNotOptimize(text);
        }
    iconv_close(converter);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.records.size()));
}
} // namespace

// Both benchmarks need the same sizes, as each ratio compares runs over the same number of points.
BENCHMARK(BM_PointInfo_Ours)
    ->Arg(gcBenchPinfoPoints)
    ->Arg(10 * gcBenchPinfoPoints)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointInfo_Reference)
    ->Arg(gcBenchPinfoPoints)
    ->Arg(10 * gcBenchPinfoPoints)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MdbPointInfo)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over a memcpy of each record and one iconv call for its texts:\n");
    reporter.PrintTimeRatios("PointInfo_Ours", "PointInfo_Reference");
    benchmark::Shutdown();
    return 0;
}
