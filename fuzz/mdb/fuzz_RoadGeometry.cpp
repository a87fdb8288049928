// Decodes arbitrary bytes as the prefix in front of a road record of a writer-made routing
// graph (node counts, shape records, coarser levels), as changes to that graph's node records,
// adjacency lists and blocks, and as auxiliary geometry streams: each segment of the road is
// built at three levels with several point limits, with and without the node-mark flag, the
// road's nodes are walked to their end (road-node walk and link-draw iterator), an extended
// line is decoded from the bytes after the graph's, and the points of an LPL group are read
// from them backward. Input: a byte n, a byte m, n bytes of prefix, m bytes XORed into the NOD
// subfile from its first node record on, then the auxiliary bytes. Only statuses come back:
// nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteGeom.h"
#include "UNT/MDB/graph/mdb_RteGeomAux.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr std::uint32_t gcFuzzGeoRoadRef = 0x105;
constexpr std::size_t gcFuzzGeoMaxInput = 1u << 12;
// Road-node walk calls per input: more than the road has nodes, fewer than a loop would give.
constexpr int gcFuzzGeoWalkCalls = 4096;

mdbw::Bytes_t FuzzGeoHuffman()
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 4});
    spec.codes[15].second = 5;
    spec.codes.push_back({200, 5});
    return mdbw::HuffmanCode_t(spec).Record();
}

// Block 0: nodes A B C D, block 1: E F X; the road A B C | E F with shape flags on two of its
// stretches, link 0 in block 0 and link 1 in block 1 (relative, with shape records and
// coarser levels).
mdbw::NodGraph_t FuzzGeoGraphOf()
{
    mdbw::NodGraph_t g;
    const std::size_t counts[2] = {4, 3};
    int at = 0;
    for (const std::size_t n : counts)
    {
        mdbw::NodBlock2_t b;
        b.flags = 8u << 2 | 8u << 7;
        b.link_ref_base = 0x100;
        for (std::size_t i = 0; i < n; ++i, ++at)
        {
            mdbw::NodNode2_t node;
            node.lat = at << 12;
            node.lon = (at * 3 % 7) << 12;
            b.nodes.push_back(node);
        }
        mdbw::NodPutLinkTypes(b, {{6, 0}}, 2);
        g.blocks2.push_back(b);
    }
    std::vector<mdbw::NodAdjLink_t> links = {{1, 0, 1, 2, 0, 0, false}, {1, 0, 1, 1, 1, 0, true},
                                             {0, 2, 1, 0, 0, 0, false}, {0, 1, 0, 3, 1, 0, false},
                                             {0, 1, 0, 2, 0, 0, false}, {0, 0, 0, 1, 0, 0, true}};
    const std::uint8_t road_link[2] = {0, 1};
    const auto put = [&](const mdbw::NodGraphLayout_t* layout)
    {
        for (std::size_t b = 0; b < 2; ++b)
        {
            std::vector<mdbw::NodLink2_t> l(2);
            mdbw::NodLink2_t& road = l[road_link[b]];
            road.head_high = 1 | 4 | 8;
            road.ref = gcFuzzGeoRoadRef - 0x100;
            if (layout)
                road.node_dist = layout->block_ids[b] - layout->node_offsets[b][0];
            l[1 - road_link[b]].ref = 0x321;
            mdbw::NodPutLinks2(g.blocks2[b], l, false);
        }
    };
    put(nullptr);
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, links, false, &layout);
    put(&layout);
    return g;
}

// The graph's NOD subfile and the file offset of its first node record.
struct FuzzGeoNod_t
{
    mdbw::Bytes_t bytes;
    std::size_t first_node = 0;
};

const FuzzGeoNod_t& FuzzGeoGraph()
{
    static const FuzzGeoNod_t nod = []
    {
        FuzzGeoNod_t n;
        mdbw::NodGraphLayout_t layout;
        n.bytes = mdbw::NodGraphSubfile(FuzzGeoGraphOf(), &layout).Bytes(0);
        NodTestGraph_t opened(n.bytes, 7);
        n.first_node = opened.Nod()->value103 + layout.node_offsets[0][0];
        return n;
    }();
    return nod;
}

// A map work area over the graph, the NET file ending with the prefix before the road record,
// and the RGN file holding the huffman table and then the auxiliary bytes.
class FuzzGeoArea_t
{
public:
    FuzzGeoArea_t(NodTestGraph_t& graph, const std::uint8_t* prefix, std::size_t prefix_size,
                  const std::uint8_t* aux, std::size_t aux_size)
        : mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        MDB_copy_node_work_area(&mWa->nod_wa, graph.Nod());
        mWa->tre.min_level = 0;
        mWa->tre.level_bits[0] = 24;
        mNet.assign(gcFuzzGeoRoadRef + 8, 0);
        std::copy(prefix, prefix + prefix_size, mNet.begin() + gcFuzzGeoRoadRef - prefix_size);
        mWa->net.net_file =
            mdbw::OpenMemoryFile(mNet.data(), static_cast<std::uint32_t>(mNet.size()), 16);
        const mdbw::Bytes_t table = FuzzGeoHuffman();
        mTableSize = static_cast<std::uint32_t>(table.size());
        mRgn = table;
        mRgn.insert(mRgn.end(), aux, aux + aux_size);
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mRgn.data(), static_cast<std::uint32_t>(mRgn.size()), 16);
        mWa->rgn.huff_recs_offset = 0;
        mWa->rgn.huff_recs_size = mTableSize;
        mWa->rgn.rgn_flags = 1u << 1 | (aux_size % 8) << 5;
        mWa->subdiv.bits = 24;
    }
    ~FuzzGeoArea_t()
    {
        mdb_fclose(&mWa->net.net_file);
        mdb_fclose(&mWa->rgn.rgn_file);
        for (std::uint8_t*& cached : mWa->rgn.huff_cache)
            std::free(cached);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    FuzzGeoArea_t(const FuzzGeoArea_t&) = delete;
    FuzzGeoArea_t& operator=(const FuzzGeoArea_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }
    std::uint32_t AuxStart() const { return mTableSize; }
    std::uint32_t AuxEnd() const { return static_cast<std::uint32_t>(mRgn.size()); }

private:
    MDB_work_area_tag_type* mWa;
    mdbw::Bytes_t mNet, mRgn;
    std::uint32_t mTableSize = 0;
};

void FuzzGeoRoad(MDB_work_area_tag_type* wa)
{
    MDB_uline_node_info_type block[gcMdbNodeInfoEntries] = {};
    for (std::uint8_t level = 0; level < 3; ++level)
        for (std::uint8_t segment = 0; segment < 4; ++segment)
            for (const std::uint32_t limit : {1u, 3u, 300u, 300u | gcMdbRteGeoNodeMark})
            {
                wa->search.rsltn_level = level;
                wa->road_ref.link_block = 0;
                wa->road_ref.link_index = 0;
                wa->road_ref.feature_index = segment;
                MDB_uline_type line{};
                MDB_init_line(&line, 1);
                MDB_uline_optional_info_type info{0, block};
                (void)mdb_fetch_link_geo_feature_frmt2(wa, &line, limit, &info);
                mdb_free_ual(&line.ual);
            }
    wa->search.rsltn_level = 0;
    MDB_rte_road_nodes_type road{};
    road.road_ref = gcFuzzGeoRoadRef;
    road.blk_ndx = 0;
    road.link_ndx = 0;
    std::uint32_t node = 0;
    int status = mdb_rte_get_1st_node_frmt2(wa, &road, &node);
    for (int i = 0; i < gcFuzzGeoWalkCalls && status == 0; ++i)
        status = mdb_rte_get_nxt_node_frmt2(wa, &road, &node);
    MDB_lnk_draw_type draw;
    if (mdb_init_lnk_draw_frmt2(wa, 0, 0, &draw) == 0)
        for (int i = 0; i < 64 && mdb_get_next_lnk_node_frmt2(&draw) == 0; ++i)
        {
        }
}

void FuzzGeoAux(FuzzGeoArea_t& area)
{
    MDB_work_area_tag_type* wa = area.Wa();
    const std::uint32_t length = area.AuxEnd() - area.AuxStart();
    for (const std::uint32_t limit : {2u, 7u, 200u | gcMdbGeoNodeMark})
        for (const std::uint8_t precision : {0, 3})
        {
            mdb_ual_type_tag line{};
            if (mdb_posn_list_append(&line.points, {0x1000, 0x2000}) == 0)
                (void)mdb_fetch_aux_huff_geo_frmt2(wa, area.AuxStart(), 24, precision, length,
                                                   &line, limit, 0);
            mdb_posn_list_free(&line.points);
        }
    if (length == 0)
        return;
    MDB_lpl_state_type& s = wa->aux.lpl;
    s = {};
    s.type_list = area.AuxStart();
    s.count = 0;
    s.group_end = area.AuxEnd();
    s.signs[0] = length % 3 == 0 ? -1 : 0;
    s.signs[1] = length % 2 == 0 ? 1 : 0;
    for (int i = 0; i < 400 && mdb_fetch_aux_pnt_huff_frmt2(wa) == 0; ++i)
    {
    }
}
} // namespace

KELVANE_FUZZ_TARGET(RoadGeometry, data, size)
{
    if (size < 2 || size > gcFuzzGeoMaxInput)
        return 0;
    const FuzzGeoNod_t& pristine = FuzzGeoGraph();
    // The first two bytes: how many of the bytes after them are the road's prefix, and how many
    // then change the graph.
    const std::uint8_t* at = data + 2;
    std::size_t left = size - 2;
    const std::size_t prefix = std::min<std::size_t>({data[0], left, gcFuzzGeoRoadRef - 1});
    left -= prefix;
    const std::size_t changes =
        std::min<std::size_t>({data[1], left, pristine.bytes.size() - pristine.first_node});
    left -= changes;
    mdbw::Bytes_t nod = pristine.bytes;
    for (std::size_t i = 0; i < changes; ++i)
        nod[pristine.first_node + i] ^= at[prefix + i];
    NodTestGraph_t graph(nod, 7);
    if (graph.OpenStatus() != 0)
        return 0;
    FuzzGeoArea_t area(graph, at, prefix, at + prefix + changes, left);
    FuzzGeoRoad(area.Wa());
    FuzzGeoAux(area);
    return 0;
}
