// Road signs in one program. Ours: a branch link's sign list of n entries (16-bit indices,
// 4-bit approach indices, text numbers) walked with MDB_get_1st_road_sign/MDB_get_nxt_road_sign,
// and every sign's text record read with MDB_get_road_sign_text from the approach link's text
// block (8 keys, 2 records each, an exit and two destination labels with a language list), all
// through the NOD routing records of a writer-made tile. Reference: a plain unpacking loop over
// the same list and text bytes in memory (the same entries, key scan, record skip and label
// decoding). Host reads per walk are reported. Also timed: one MDB_get_nxt_road_sign_along_road
// call at a four-link junction (the nearest-road search and the routing graph's adjacency are
// fakes; the link records, sign list, texts and labels are read from the tile).
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/guidance/mdb_NextExit.h"
#include "UNT/MDB/guidance/mdb_RoadSign.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_RoadSign.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// Times two readers of one road-sign list, and a separate exit lookup. BenchSignMake packs a sign
// list and its text block into a tile and also keeps the raw bytes, so the engine's walk reads
// through the tile while the plain loop decodes the same bytes from memory. Both add up label
// values and count signs, and a count other than n per iteration becomes an error. The exit lookup
// has its own tile and swaps three engine seams for fakes; two of them answer from
// gBenchExitLinks, which BenchExitTile fills, so that tile must be built before the lookup runs.
constexpr std::uint32_t gcBenchSignEntries = 4000;

struct BenchSignData_t
{
    // The same bytes that go into the tile's NOD records, kept for the plain loop.
    mdbw::Bytes_t list, texts;
    mdbw::Tile_t tile;
    std::uint32_t branch = 0, approach = 0;
};

BenchSignData_t BenchSignMake(std::uint32_t n)
{
    BenchSignData_t d;
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x40, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    v.nod = true;
    d.tile = mdbw::MakeTile(v);
    mdbw::NetRoads_t roads(4);
    // This first pass only finds the approach link's id, which the sign list needs. The list in
    // turn sets the length of the branch record and so the offset of the approach record, so the
    // real pointers have to wait for a second pass that adds the same two roads in the same order.
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001}};
    road.rte_size_code = 3;
    // The link ids do not depend on the routing records (3-byte pointers).
    road.rte_pointer = 0;
    roads.Add(road);
    const std::uint32_t approach_id = roads.Add(road);
    std::vector<mdbw::SignEntry_t> entries;
    // Entry i gets approach index i % 8 and text number i % 2, so entry 11 asks for text 1 of key
    // 3. The first field is cut to 16 bits, so indices stay distinct only up to 65536 entries; the
    // larger run has 40000.
    for (std::uint32_t i = 0; i < n; ++i)
        entries.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i % 8),
                           static_cast<std::uint8_t>(i % 2), approach_id});
    // The plain loop has the layout made by this shape built in, at 6 bytes per entry, so a change
    // here needs a matching change there.
    mdbw::SignListShape_t shape;
    shape.ndx_code = 3;
    shape.dest_code = 1;
    shape.txt_field = true;
    d.list = mdbw::SignListBody(shape, entries);
    std::vector<std::pair<std::uint16_t, std::vector<mdbw::SignText_t>>> keys;
    for (std::uint16_t k = 0; k < 8; ++k)
    {
        // The two records of a key differ only in the label of group 0: for key 3 it is 0x103 in
        // the first and 0x1103 in the second.
        mdbw::SignText_t a, b;
        a.groups[0] = {{0x100u + k, false}};
        a.groups[2] = {{0x200u + k, true}, {0x300u + k, true}};
        a.languages = {4, 4, 2};
        b = a;
        b.groups[0][0].value += 0x1000;
        keys.push_back({k, {a, b}});
    }
    d.texts = mdbw::SignTextBody(1, 2, false, keys);

    mdbw::NodRoad_t branch, approach;
    // The block number tells the two kinds apart: the branch carries its sign list in block 0, the
    // approach its texts in block 1.
    branch.with_blocks[0] = true;
    branch.blocks[0] = d.list;
    approach.with_blocks[1] = true;
    approach.blocks[1] = d.texts;
    // One leading byte puts the branch record at offset 1, so neither road ends up with pointer 0.
    // If the branch record were 50 bytes long, the approach record would start at 51.
    mdbw::Bytes_t data = {0};
    const mdbw::Bytes_t b1 = mdbw::NodRoadRecord(branch);
    const auto approach_at = static_cast<std::uint32_t>(1 + b1.size());
    data.insert(data.end(), b1.begin(), b1.end());
    const mdbw::Bytes_t b2 = mdbw::NodRoadRecord(approach);
    data.insert(data.end(), b2.begin(), b2.end());
    mdbw::NetRoads_t final_roads(4);
    road.rte_pointer = 1;
    d.branch = final_roads.Add(road);
    road.rte_pointer = approach_at;
    d.approach = final_roads.Add(road);
    mdbw::PutNetRoads(d.tile.Get("NET"), final_roads);
    mdbw::PutNodRoadData(d.tile.Get("NOD"), data);
    return d;
}

void BM_RoadSigns_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchSignData_t d = BenchSignMake(n);
    bench::MdbTileOpen_t tile(d.tile);
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    // Taken once the tile is open, so the reads made by opening it are left out of the per-walk
    // figure.
    const std::uint64_t reads_before = tile.Host().Reads();
    std::uint64_t sum = 0, found = 0;
    for (auto _ : state)
    {
        MDB_rte_sign_sws_type sws{};
        sws.lnk_id = d.branch;
        sws.end_ndx = 0xFFFF;
        // Any non-zero status ends the walk, be it an error or the end of the list; the count
        // check after the timed loop catches a walk that stopped short.
        for (int status = MDB_get_1st_road_sign(tile.Wa(), &sws); status == 0;
             status = MDB_get_nxt_road_sign(tile.Wa(), &sws))
        {
            std::uint32_t labels[8];
            std::uint8_t count = 0;
            if (MDB_get_road_sign_text(tile.Wa(), &sws.loc, labels, 8, &count) == 0)
                for (std::uint8_t k = 0; k < count; ++k)
                    sum += labels[k];
            ++found;
        }
    }
    benchmark::DoNotOptimize(sum);
    if (found != static_cast<std::uint64_t>(state.iterations()) * n)
        state.SkipWithError("walked wrong");
    state.counters["host_reads_per_walk"] =
        static_cast<double>(tile.Host().Reads() - reads_before) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// Reads n bytes, lowest first: the bytes 34 12 give 0x1234. n may be at most 4, since shifting a
// 32-bit value by 32 or more is undefined.
std::uint32_t BenchSignLe(const std::uint8_t* b, unsigned n)
{
    std::uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v |= std::uint32_t{b[i]} << (8 * i);
    return v;
}

// A var-size field at p; p moves past it.
std::uint32_t BenchSignVarSize(const std::uint8_t*& p)
{
    const std::uint8_t b = *p;
    // The lowest set bit among the first three gives the length: bit 0 means 1 byte with 7 value
    // bits, bit 1 means 2 bytes with 14, bit 2 means 3 bytes with 21, and none means 4 bytes with
    // 29. The byte 0x0B gives 5; the bytes 02 03 read as 0x0302 and give 192.
    const unsigned n = (b & 1) ? 1 : (b & 2) ? 2 : (b & 4) ? 3 : 4;
    const std::uint32_t v = BenchSignLe(p, n);
    p += n;
    return (b & 1) ? v >> 1 : (b & 2) ? v >> 2 : v >> 3;
}

void BM_RoadSigns_Plain(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchSignData_t d = BenchSignMake(n);
    std::uint64_t sum = 0, found = 0;
    for (auto _ : state)
    {
        // The list: H, then 6-byte entries (16 + 4 + 2 bits, then the 3-byte link).
        const std::uint8_t* entry = d.list.data() + 1;
        const std::uint8_t* end = d.list.data() + d.list.size();
        // Takes whole entries only; a tail shorter than 6 bytes would end the loop.
        for (; entry + 6 <= end; entry += 6)
        {
            const std::uint32_t packed = BenchSignLe(entry, 3);
            const std::uint32_t link = BenchSignLe(entry + 3, 3);
            const std::uint32_t key = packed >> 16 & 15;
            // The 4-bit text number is split: its upper two bits are bits 20 and 21 of the packed
            // part, its lower two the top of the link field. Upper 00 and lower 01 give text 1.
            // The rest of the link is not looked at, because all entries name the one approach
            // link whose texts are in d.texts.
            const std::uint32_t text = (packed >> 20 & 3) << 2 | link >> 22;
            // The text block: H, count, 2-byte keys (4 + 8 bits), records.
            const std::uint8_t* t = d.texts.data();
            const std::uint32_t keys = t[1];
            const std::uint8_t* table = t + 2;
            // With 8 keys the table takes 16 bytes, so the records start at byte 18 of the block.
            const std::uint8_t* records = table + 2 * keys;
            std::uint32_t offset = 0xFFFFFFFF;
            for (std::uint32_t k = 0; k < keys; ++k)
            {
                // The low 4 bits are the key and the next 8 the offset of its first record, so
                // 0x1A3 is key 3 at offset 0x1A. The records of each key must therefore begin
                // within the first 256 bytes.
                const std::uint32_t e = BenchSignLe(table + 2 * k, 2);
                if ((e & 15) == key)
                {
                    offset = e >> 4 & 0xFF;
                    break;
                }
            }
            // A key that is not in the table is passed over uncounted, so the final count falls
            // short and the run is reported as an error.
            if (offset == 0xFFFFFFFF)
                continue;
            const std::uint8_t* r = records + offset;
            for (std::uint32_t skip = 0; skip < text; ++skip)
            {
                // The call has already moved r past the size field, and size counts only what
                // follows it, so adding it lands on the next record.
                const std::uint32_t size = BenchSignVarSize(r);
                r += size;
            }
            // Called just to step over the size field; the labels carry their own end mark.
            BenchSignVarSize(r);
            // Bit g says whether group g is present. The groups lie one behind the other, so they
            // have to be read in order for r to stay aligned.
            const std::uint8_t f = *r++;
            for (unsigned g = 0; g < 4; ++g)
                if (f >> g & 1)
                    for (bool last = false; !last; r += 3)
                    {
                        // The low 22 bits are the label and bit 23 marks the last one of its
                        // group. Whatever follows the final group in the record is left unread.
                        const std::uint32_t e = BenchSignLe(r, 3);
                        sum += e & 0x3FFFFF;
                        last = e >> 23 & 1;
                    }
            ++found;
        }
    }
    benchmark::DoNotOptimize(sum);
    if (found != static_cast<std::uint64_t>(state.iterations()) * n)
        state.SkipWithError("walked wrong");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// The junction: road R from node 10 to node 11, branches X (signed, to 20) and Y (to 21), S
// straight on (to 30).
struct BenchExitLink_t
{
    std::uint32_t link, a, b;
    std::uint8_t bearing;
};
// Kept in the order R, X, Y, S; BenchExitNearest relies on R being first.
std::vector<BenchExitLink_t> gBenchExitLinks;
std::uint32_t gBenchExitMapId = 0;

// Fake for the graph's adjacency: lists the links that touch node, or only the given link unless
// it is 0xFFFFFFFF. Node 11 yields all four links, node 10 only R, and an unknown node a count of
// 0 with status 0.
int BenchExitAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                       std::uint8_t mode, std::uint16_t* count, void*, std::uint32_t link,
                       std::uint8_t)
{
    *count = 0;
    for (const BenchExitLink_t& l : gBenchExitLinks)
        if ((l.a == node || l.b == node) && (link == 0xFFFFFFFF || link == l.link))
        {
            // A mode of 0 allows 64 entries; any other value is itself the limit. When full, the
            // entries written so far stay counted and 2 is returned.
            if (*count >= (mode == 0 ? 64 : mode))
                return 2;
            MDB_adj_node_info_type& a = adj[(*count)++];
            a = {};
            // The neighbour is the link's other end, so R seen from node 11 leads to 10 and seen
            // from 10 leads to 11.
            a.node_id = l.a == node ? l.b : l.a;
            a.link_ref = l.link;
            a.bearing = l.bearing;
            a.adj_flags = 4;
        }
    return 0;
}

// Fills in just the work area and the map id; the adjacency fake needs nothing more from the
// graph.
int BenchExitOpen(MDB_work_area_tag_type* wa, MDB_rte_nod_wa_type* graph)
{
    graph->work_area = wa;
    graph->map_id = gBenchExitMapId;
    return 0;
}

// Whatever the position, the answer is road R, with node 11, the junction, as node1 and node 10 as
// node2.
int BenchExitNearest(MDB_work_area_tag_type*, const MDB_rte_start_info_type*, MDB_uline_type*,
                     std::uint16_t, MDB_nrst_linfo_type* nearest, MDB_rte_goal_type* goal)
{
    nearest->lnk_id = gBenchExitLinks[0].link;
    goal->node1 = 11;
    goal->node2 = 10;
    goal->flags = 2;
    return 0;
}

mdbw::Tile_t BenchExitTile()
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x40, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    v.nod = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001}};
    road.rte_size_code = 3;
    // As in BenchSignMake, the ids come from a first pass, because X's sign entry has to name R
    // before the record offsets are known.
    std::vector<std::uint32_t> ids;
    mdbw::NetRoads_t first(4);
    for (int i = 0; i < 4; ++i)
        ids.push_back(first.Add(road));
    mdbw::SignText_t text;
    text.groups[0] = {{0x1A2, false}};
    text.groups[2] = {{0x200, false}};
    std::vector<mdbw::NodRoad_t> records(4);
    records[0].first_node = 10;
    records[0].nodes = {true, false, true};
    records[0].with_blocks[1] = true;
    records[0].blocks[1] = mdbw::SignTextBody(1, 2, false, {{1, {text}}});
    for (int i = 1; i < 4; ++i)
    {
        records[i].first_node = 11;
        records[i].nodes = {true, false, true};
    }
    records[1].with_blocks[0] = true;
    // The entry's approach index 1 matches the single key 1 in R's text block, and its text number
    // 0 picks the only record there.
    records[1].blocks[0] = mdbw::SignListBody({}, {{0, 1, 0, ids[0]}});
    mdbw::Bytes_t data = {0};
    mdbw::NetRoads_t roads(4);
    for (int i = 0; i < 4; ++i)
    {
        // The pointer is taken before the record is appended, so it is the record's own start; the
        // first one is 1 because of the leading byte.
        road.rte_pointer = static_cast<std::uint32_t>(data.size());
        const mdbw::Bytes_t r = mdbw::NodRoadRecord(records[i]);
        data.insert(data.end(), r.begin(), r.end());
        roads.Add(road);
    }
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    gBenchExitLinks = {
        {ids[0], 10, 11, 0}, {ids[1], 11, 20, 64}, {ids[2], 11, 21, 192}, {ids[3], 11, 30, 128}};
    return tile;
}

// The label reader has no labels in this tile: the destination label's text fails, so each
// call reads everything and answers 0 after building the exit text.
void BM_NextExit_PerCall(benchmark::State& state)
{
    bench::MdbTileOpen_t tile(BenchExitTile());
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    // BenchExitOpen hands this id to the graph, so it must be set after the tile is open and
    // before the first lookup.
    gBenchExitMapId = tile.Wa()->id.map_id;
    // A full copy of the seams, put back after the loop so that later benchmarks run on the
    // engine's own functions. The early return above happens before any seam is changed.
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().get_node_adj_list = BenchExitAdjacency;
    mdb_seams().open_rte_nod_work_area = BenchExitOpen;
    mdb_seams().nxt_sign_nrst = BenchExitNearest;
    auto sws = std::make_unique<MDB_rte_nxt_sign_sws_type>();
    sws->wa = tile.Wa();
    std::uint64_t sum = 0;
    for (auto _ : state)
    {
        wchar_t e[38], r[38], d[38];
        std::uint8_t ramp = 0;
        sum += MDB_get_nxt_road_sign_along_road(sws.get(), e, 150, r, 150, d, 150, L", ", &ramp);
        // A good call adds status 0 and approach index 1, so the sum must equal the number of
        // iterations.
        sum += static_cast<std::uint64_t>(sws->sign.loc.dest_ndx);
    }
    benchmark::DoNotOptimize(sum);
    if (sum != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("no sign found");
    mdb_seams() = saved;
}
// Has no reference to compare with, so it gets no ratio at the end, only its own time.
BENCHMARK(BM_NextExit_PerCall);

BENCHMARK(BM_RoadSigns_Ours)->Arg(gcBenchSignEntries)->Arg(10 * gcBenchSignEntries);
BENCHMARK(BM_RoadSigns_Plain)->Arg(gcBenchSignEntries)->Arg(10 * gcBenchSignEntries);
} // namespace

KELVANE_BENCH_MAIN(RoadSigns)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("RoadSigns_Ours", "RoadSigns_Plain");
    benchmark::Shutdown();
    return 0;
}
