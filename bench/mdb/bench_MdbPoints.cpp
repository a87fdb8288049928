// The map engine's delta streams and point walk beside plain references in one program.
// Delta decoding: streams of n and 10n points (with and without one extra bit a point)
// decoded by mdb_unpck_dlts from a file of the program's host, beside a zigzag-LEB128 decoder of
// the same steps. Point walk: tiles of n and 10n points (20 subdivisions, 8- and 9-byte records)
// walked by MDB_get_1st_pnt/MDB_get_nxt_pnt at the detailed level with no filter, an
// inclusive and an exclusive filter, and in point-type index mode, beside a loop that decodes
// the same records from memory without filters. Host reads per query are reported.
#include "bench_Main.h"
#include "bench_ProgramHost.h"
#include "bench_Ratio.h"

#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_FeatureTypes.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchDeltaPoints = 10000;
// Must be a multiple of gcBenchSubdivs, because the tile builder gives each subdivision n / 20
// points: 100 for this size and 1,000 for ten times it.
constexpr std::uint32_t gcBenchWalkPoints = 2000;
constexpr unsigned gcBenchSubdivs = 20;

using BenchSteps_t = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The fixed seed makes the engine's stream and the LEB128 stream carry the same steps, each
// between -300 and 300 on both axes.
BenchSteps_t BenchDeltaSteps(std::uint32_t n)
{
    std::mt19937 random(103);
    std::uniform_int_distribution<std::int32_t> step(-300, 300);
    BenchSteps_t steps(n);
    for (auto& [lon, lat] : steps)
    {
        lon = step(random);
        lat = step(random);
    }
    return steps;
}

// Zigzag folds the sign into the lowest bit so that small negative steps stay short: -3 becomes 5.
// Each value is then written seven bits at a time, lowest first, with the top bit set on all but
// the last byte. A step of 300 becomes 600 and is stored as 0xD8 0x04.
std::vector<std::uint8_t> BenchLeb128(const BenchSteps_t& steps)
{
    std::vector<std::uint8_t> out;
    const auto put = [&out](std::int32_t v)
    {
        std::uint32_t z =
            (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
        // The test comes last so that a zero step still writes one byte; the decoder would
        // otherwise lose its place.
        do
        {
            out.push_back(static_cast<std::uint8_t>((z & 0x7F) | (z > 0x7F ? 0x80 : 0)));
            z >>= 7;
        } while (z != 0);
    };
    for (const auto& [lon, lat] : steps)
    {
        put(lon);
        put(lat);
    }
    return out;
}

// A work area whose RGN file is the stream, a file of the program's host.
struct BenchDeltaArea_t
{
    // The stream length, which the decoder needs as its byte budget.
    std::size_t size;
    bench::ProgramHost_t host;
    MDB_work_area_tag_type* wa;

    explicit BenchDeltaArea_t(const mdbw::Bytes_t& stream)
        : size(stream.size()), host({{"S.RGN", stream}})
    {
        wa = MDB_create_work_area(
            static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))));
        // Only this file handle is filled in; the area is never opened as a map, so it serves for
        // the delta decoder alone.
        wa->rgn.rgn_file = host.Open("S.RGN");
    }
    ~BenchDeltaArea_t()
    {
        // The handle lives inside the work area, so the file is closed before the area is
        // destroyed. The host, a member, goes last.
        mdb_fclose(&wa->rgn.rgn_file);
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
    }
    BenchDeltaArea_t(const BenchDeltaArea_t&) = delete;
    BenchDeltaArea_t& operator=(const BenchDeltaArea_t&) = delete;
};

// Times the engine's decoder for both stream kinds. Encoding happens before the loop, and extra
// goes to the encoder as well as to the decoder's flags, because the two must agree on the
// stream's layout.
void BenchDeltaOurs(benchmark::State& state, bool extra)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchDeltaArea_t area(mdbw::EncodeDeltas(BenchDeltaSteps(n), 15, extra));
    MDB_posn_list_type list = {};
    for (auto _ : state)
    {
        // The list is reused: its count is reset for each pass, and it is freed once after the
        // loop.
        list.count = 0;
        // The previous pass left the file position behind the bytes it read, so each pass has to
        // rewind.
        mdb_fseek(area.wa->rgn.rgn_file, 0, 0);
        // The working state is consumed by a decode, so every pass starts from a zeroed one with
        // the full byte count.
        MDB_unpck_dlts_ws_type ws = {};
        ws.bits = 24;
        ws.flags = extra ? gcMdbDltExtraBit : 0;
        ws.bytes_left = static_cast<std::int32_t>(area.size);
        ws.work_area = area.wa;
        benchmark::DoNotOptimize(mdb_unpck_dlts(&ws, &list, 0, 0));
    }
    // The starting point counts too, so n steps make n + 1 points.
    if (list.count != n + 1)
        state.SkipWithError("decoded wrong");
    mdb_posn_list_free(&list);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_Delta_Ours(benchmark::State& state)
{
    BenchDeltaOurs(state, false);
}

void BM_DeltaExtra_Ours(benchmark::State& state)
{
    BenchDeltaOurs(state, true);
}

void BM_Delta_Leb128(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<std::uint8_t> bytes = BenchLeb128(BenchDeltaSteps(n));
    std::vector<scposn_type> points;
    for (auto _ : state)
    {
        // clear() keeps the vector's capacity, so later passes do not pay for growing it.
        points.clear();
        scposn_type p = {0, 0};
        points.push_back(p);
        std::size_t at = 0;
        // Reads one value and undoes BenchLeb128. The bytes 0xD8 0x04 give 0x58 + (4 << 7) = 600,
        // and then 300. The bounds test in the loop stops it at the end of the stream.
        const auto get = [&bytes, &at]()
        {
            std::uint32_t z = 0;
            for (unsigned shift = 0; at < bytes.size(); shift += 7)
            {
                const std::uint8_t b = bytes[at++];
                z |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if (!(b & 0x80))
                    break;
            }
            // Subtracting the lowest bit from zero gives all ones for a negative value and zero
            // otherwise. For z = 5 that is 2 ^ 0xFFFFFFFF, which is -3.
            return static_cast<std::int32_t>((z >> 1) ^ (0u - (z & 1)));
        };
        while (at < bytes.size())
        {
            // Longitude comes before latitude, in the order the encoder wrote them. The factor 256
            // is 2^(32 - 24), in step with the 24 bits set for the engine's decoder.
            p.lon += get() * 256;
            p.lat += get() * 256;
            points.push_back(p);
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

BENCHMARK(BM_Delta_Ours)->Arg(gcBenchDeltaPoints)->Arg(10 * gcBenchDeltaPoints);
BENCHMARK(BM_DeltaExtra_Ours)->Arg(gcBenchDeltaPoints)->Arg(10 * gcBenchDeltaPoints);
BENCHMARK(BM_Delta_Leb128)->Arg(gcBenchDeltaPoints)->Arg(10 * gcBenchDeltaPoints);

// A tile of n points in 20 subdivisions, each sorted by type in runs, with a PTI record per
// run; and the subdivisions' record bytes for the reference.
struct BenchWalkTile_t
{
    mdbw::Tile_t tile;
    // One byte block per subdivision, the same bytes that go into the tile's two point sections,
    // so the reference loop decodes what the engine walks.
    std::vector<mdbw::Bytes_t> basic, info;
    // Longitudes of the subdivision centres before scaling; the reader multiplies them by 256. The
    // centre latitudes are all 0 and are not kept.
    std::vector<std::int32_t> centres;
};

// Builds each subdivision's points and PTI records together, so that the offsets and counts in the
// records match the bytes, then assembles the tile. The point records are also returned for
// BM_Walk_Memory.
BenchWalkTile_t BenchWalkTileFor(std::uint32_t n)
{
    constexpr std::uint32_t widths = 9 | 9 << 5 | 9 << 9; // 10-bit fields
    constexpr std::uint16_t rec_size = 6;
    BenchWalkTile_t out;
    // Entry 0 is the parent and entry 1 + d is child d.
    std::vector<mdbw::SubdivSpec_t> s(1 + gcBenchSubdivs);
    s[0] = {1, 0, 0, 0, 0x4000, 0x4000, {}, 0};
    mdbw::Bytes_t records;
    // Extended-section location records: the parent's, one per child, and the end.
    mdbw::Bytes_t locations = mdbw::Le32(0);
    const std::uint32_t per = n / gcBenchSubdivs;
    const std::uint32_t n_basic = per / 2;
    // Types rise from 1 to 32 through a subdivision, which gives sorted runs. With 100 points,
    // points 0 to 3 have type 1, points 4 to 6 type 2, and the last point type 32.
    const auto type_of = [per](std::uint32_t i)
    { return static_cast<std::uint16_t>(1 + i * 32 / per); };
    for (unsigned d = 0; d < gcBenchSubdivs; ++d)
    {
        // Stores the index of the child's first PTI record, so it must run before this child's
        // records are appended. A child's range ends where the next entry begins.
        locations = mdbw::Concat(
            {locations, mdbw::Le32(static_cast<std::uint32_t>(records.size() / rec_size))});
        const auto centre = static_cast<std::int32_t>(d) * 0x1000 - 0xA000;
        s[1 + d] = {0, 1, centre, 0, 0x800, 0x800, {}, 0};
        out.centres.push_back(centre);
        mdbw::Bytes_t basic, info;
        std::vector<std::uint32_t> offsets;
        for (std::uint32_t i = 0; i < per; ++i)
        {
            const auto type = static_cast<std::uint8_t>(type_of(i));
            // Points lie on a grid 64 columns wide with a spacing of 16, starting at -512. Point
            // 65 is column 1 of row 1, so both its deltas are -496.
            const auto dlon = static_cast<std::int16_t>(i % 64 * 16 - 512);
            const auto dlat = static_cast<std::int16_t>(i / 64 * 16 - 512);
            // The offset counts from the start of the point's own section and is taken before the
            // point is appended. Basic records are 8 bytes each, so it can be computed; info
            // records vary in length, so the current size is used.
            offsets.push_back(static_cast<std::uint32_t>(i < n_basic ? 8 * i : info.size()));
            if (i < n_basic)
                basic = mdbw::Concat({basic, mdbw::PointRecord(type, i, dlon, dlat)});
            else
                info = mdbw::Concat(
                    {info, mdbw::InfoPointRecord(type, i, false, dlon, dlat, i % 2 ? 0 : -1)});
        }
        // One PTI record per run of one type (runs split where the basic section ends).
        for (std::uint32_t run = 0, i = 1; i <= per; ++i)
            if (i == per || type_of(i) != type_of(run) || i == n_basic)
            {
                // A record holds the run's type, the byte offset of its first point, that point's
                // number counted from 1, and the number of points. With 100 points per subdivision
                // the second run covers points 4 to 6 and gets offset 32, number 5 and count 3.
                records =
                    mdbw::Concat({records, mdbw::PtiRecord(type_of(run), 0, offsets[run], run + 1,
                                                           i - run, widths, rec_size)});
                run = i;
            }
        out.basic.push_back(basic);
        out.info.push_back(info);
        s[1 + d].sections[0] = basic;
        s[1 + d].sections[1] = info;
    }
    // The closing entry marks where the last child's records end.
    locations = mdbw::Concat(
        {locations, mdbw::Le32(static_cast<std::uint32_t>(records.size() / rec_size))});
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    // The list must cover every type that type_of can give, 1 to 32.
    for (std::uint8_t t = 1; t <= 33; ++t)
        v.type_lists[2] = mdbw::Concat({v.type_lists[2], {t, 0, 0}});
    v.ext_offsets_flags = 1u << 17;
    // Matches the four bytes that Le32 writes for each location entry.
    v.ext_offsets_rec_size = 4;
    v.ext_offsets = locations;
    mdbw::RgnExtension_t ext;
    ext.pti = true;
    ext.pti_base = mdbw::kRgnExtensionData;
    // The widths and the record size have to be those the PTI records were packed with above, or
    // the engine would split the fields wrongly.
    ext.pti_widths = widths;
    ext.pti_rec_size = rec_size;
    v.rgn_flags = 1;
    v.rgn_extension = mdbw::RgnExtension(ext, records);
    out.tile = mdbw::MakeTile(v);
    return out;
}

// Keeps one tile for each n, so the walk benchmarks share it and its construction stays out of the
// timing. The unique_ptr keeps a returned reference valid when the map gains another size.
const BenchWalkTile_t& BenchWalkData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchWalkTile_t>> tiles;
    auto& tile = tiles[n];
    if (!tile)
        tile = std::make_unique<BenchWalkTile_t>(BenchWalkTileFor(n));
    return *tile;
}

// The index mode uses the same inclusive filter as eBenchInclusive and differs only in the index
// threshold that BenchWalk sets.
enum BenchFilter_t
{
    eBenchNoFilter,
    eBenchInclusive,
    eBenchExclusive,
    eBenchIndex
};

// Opens the shared tile in a work area of its own for each call, sets the filter for the mode, and
// times complete walks from first to last point.
void BenchWalk(benchmark::State& state, BenchFilter_t mode)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchWalkTile_t& data = BenchWalkData(n);
    bench::ProgramHost_t host(data.tile.SeparateFiles("12345678"));
    auto* wa = MDB_create_work_area(
        static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))));
    if (MDB_open(wa, "12345678", nullptr, host.Handle()) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    // The box spans the full longitude range and a quarter circle to either side of the equator,
    // so it turns away none of the tile's points and only the type filter decides.
    wa->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    if (mode != eBenchNoFilter)
    {
        // With n = 2,000 each subdivision has 3 points of type 3 and 4 of type 17, so the tile
        // holds 7 * 20 = 140 points of these types and 1,860 others.
        wa->point_filter.insert(3);
        wa->point_filter.insert(17);
        if (mode == eBenchExclusive)
            wa->point_filter.make_exclusive();
        else
            wa->point_filter.make_inclusive();
        wa->search.index_threshold = mode == eBenchIndex ? 8 : 0;
    }
    std::uint64_t found = 0;
    // Taken after the tile is open and the filter set, so the reads spent on opening are not
    // charged to the queries.
    const std::uint64_t reads_before = host.Reads();
    for (auto _ : state)
    {
        MDB_upnt_type p;
        // Any nonzero status ends the walk, the normal end as well as an error. The
        // points_per_query counter shows whether a walk covered what it should.
        for (int status = MDB_get_1st_pnt(wa, &p, nullptr); status == 0;
             status = MDB_get_nxt_pnt(wa, &p, nullptr))
            ++found;
    }
    state.counters["host_reads_per_query"] =
        static_cast<double>(host.Reads() - reads_before) / static_cast<double>(state.iterations());
    state.counters["points_per_query"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
    MDB_close(wa);
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
}

void BM_Walk_Ours_none(benchmark::State& state)
{
    BenchWalk(state, eBenchNoFilter);
}
void BM_Walk_Ours_inclusive(benchmark::State& state)
{
    BenchWalk(state, eBenchInclusive);
}
void BM_Walk_Ours_exclusive(benchmark::State& state)
{
    BenchWalk(state, eBenchExclusive);
}
void BM_Walk_Ours_index(benchmark::State& state)
{
    BenchWalk(state, eBenchIndex);
}

// The lower bound for a walk: the same records decoded straight from memory, with no host, filter
// or box test.
void BM_Walk_Memory(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchWalkTile_t& data = BenchWalkData(n);
    for (auto _ : state)
    {
        std::int64_t sum = 0;
        for (unsigned d = 0; d < gcBenchSubdivs; ++d)
            for (const mdbw::Bytes_t* section : {&data.basic[d], &data.info[d]})
                for (std::size_t at = 0; at + 8 <= section->size();)
                {
                    const std::uint8_t* r = section->data() + at;
                    // The two bytes are joined low byte first and cast to 16 bits to recover the
                    // sign: 0x10 0xFE gives 0xFE10, which is -496.
                    const auto dlon = static_cast<std::int16_t>(r[4] | r[5] << 8);
                    const auto dlat = static_cast<std::int16_t>(r[6] | r[7] << 8);
                    const std::int32_t lon = data.centres[d] * 256 + dlon * 256;
                    const std::int32_t lat = dlat * 256;
                    // The mask drops the top two bits of the fourth byte, which are not part of
                    // the 22-bit number.
                    const std::uint32_t label = (r[1] | r[2] << 8 | (r[3] & 0x3F) << 16);
                    sum += lon + lat + r[0] + label;
                    // In the info section the top bit of the fourth byte marks a 9-byte record.
                    // The section is tested as well, because basic records are 8 bytes long
                    // whatever that bit holds.
                    at += section == &data.info[d] && (r[3] & 0x80) ? 9 : 8;
                }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_Walk_Ours_none)->Arg(gcBenchWalkPoints)->Arg(10 * gcBenchWalkPoints);
BENCHMARK(BM_Walk_Ours_inclusive)->Arg(gcBenchWalkPoints)->Arg(10 * gcBenchWalkPoints);
BENCHMARK(BM_Walk_Ours_exclusive)->Arg(gcBenchWalkPoints)->Arg(10 * gcBenchWalkPoints);
BENCHMARK(BM_Walk_Ours_index)->Arg(gcBenchWalkPoints)->Arg(10 * gcBenchWalkPoints);
// One reference serves all four walk modes, so its sizes must stay the same as theirs.
BENCHMARK(BM_Walk_Memory)->Arg(gcBenchWalkPoints)->Arg(10 * gcBenchWalkPoints);
} // namespace

KELVANE_BENCH_MAIN(MdbPoints)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("Delta_Ours", "Delta_Leb128");
    // Both delta forms are measured against the same LEB128 run, which carries no extra bits, so
    // this ratio includes the cost of handling them.
    reporter.PrintTimeRatios("DeltaExtra_Ours", "Delta_Leb128");
    reporter.PrintTimeRatios("Ours_none", "Memory");
    // The filtered walks return fewer points than the reference decodes, so these ratios compare
    // whole queries over the same tile, not the cost per point returned.
    reporter.PrintTimeRatios("Ours_inclusive", "Memory");
    reporter.PrintTimeRatios("Ours_exclusive", "Memory");
    reporter.PrintTimeRatios("Ours_index", "Memory");
    benchmark::Shutdown();
    return 0;
}
