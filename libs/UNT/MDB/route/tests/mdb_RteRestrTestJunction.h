/*
 * Builds a small routing block around node V and opens it, so that tests can run the restriction
 * code on real work areas and adjacencies. A test supplies a callback that turns node references
 * into records; RestrJunction_t writes the graph, reads back V's node and adjacency list, and
 * offers the results through its getters. JunctionTestMaps_t wraps the same work area in a map
 * cache for code that looks maps up. Both report failure through Status(), to be checked before
 * anything else is used.
 */
#pragma once
// A junction of the test routing graph whose node V carries restriction records, for the tests
// of the restriction code: nodes A, B, C and V of one format-2 block, opened with the
// vehicle-class mask of ten classes.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

inline constexpr std::uint16_t kJunctionTestMask = 0x3FF;

inline MDB_rte_cfg_type JunctionTestCfg()
{
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    cfg.vehicle = 0;
    cfg.calc_mode = 1;
    cfg.restr_cost = 700;
    cfg.time_windows_off = 0;
    return cfg;
}

// Nodes A, B, C and the junction V of one block, V last so that its restriction offsets can
// follow its adjacency list without moving the others. Links: 0 (ref 1000) A-B, 1 (1001) B-V,
// 2 (1002) V-C, 3 (1003) V-A. Records are built from the stored references of A, B, C and V.
class RestrJunction_t
{
public:
    enum
    {
        A,
        B,
        C,
        V
    };
    using Refs_t = std::array<std::uint16_t, 4>;
    using Records_t = std::function<std::vector<mdbw::Bytes_t>(const Refs_t&)>;

    explicit RestrJunction_t(const Records_t& records,
                             const std::vector<mdbw::Bytes_t>& block_records = {},
                             const std::vector<mdbw::Bytes_t>& nod_records = {}, bool lanes = false)
    {
        Refs_t refs{0x8000, 0x8000, 0x8000, 0x8000};
        mdbw::NodGraph_t g;
        // A reference is 0x8000 combined with the node's distance back from the block id, known
        // only once a graph holding the records is laid out. So the graph is rebuilt until the
        // references it was built with equal those it yields; a node 0x20 before the block id gets
        // 0x8020. Graph() has to run first in each round because it fills mLayout.
        for (int round = 0; round < 4; ++round)
        {
            g = Graph(records(refs), block_records, nod_records, lanes);
            Refs_t next{};
            for (int i = 0; i < 4; ++i)
                next[i] = static_cast<std::uint16_t>(
                    0x8000 | (mLayout.block_ids[0] - mLayout.node_ids[0][i]));
            if (next == refs)
                break;
            refs = next;
        }
        mGraph = std::make_unique<NodTestGraph_t>(g);
        mGraph->Nod()->ext_value26 = kJunctionTestMask;
        mInfo.node_id = Id(V);
        mStatus = RTE_get_node_info(Wa(), &mBlock, &mInfo, nullptr);
        // Read only if the node itself was, since the list needs mInfo and mBlock; otherwise
        // mStatus keeps the first error.
        if (mStatus == 0)
            mStatus = RTE_get_node_adj_list(Wa(), nullptr, &mInfo, &mBlock, 0, mAdjs.data(),
                                            mAdjs.size(), &mCount, &mListPos, nullptr, nullptr, 1);
    }
    int Status() const { return mStatus; }
    MDB_rte_nod_wa_type* Wa() { return mGraph->Wa(); }
    std::uint32_t Id(int node) const { return mLayout.node_ids[0][static_cast<std::size_t>(node)]; }
    const MDB_rte_node_info_type& Info() const { return mInfo; }
    const MDB_rte_node_block_type& Block() const { return mBlock; }
    std::uint32_t ListPos() const { return mListPos; }
    // V's adjacencies towards C and A, in that order.
    std::vector<MDB_adj_node_info_type> Adjs() const
    {
        // The outer loop fixes the order C, A whatever order the block stores; the neighbour B is
        // left out. A missing C would move A to index 0.
        std::vector<MDB_adj_node_info_type> out;
        for (const int to : {C, A})
            for (std::uint32_t i = 0; i < mCount; ++i)
                if (mAdjs[i].node_id == Id(to))
                    out.push_back(mAdjs[i]);
        return out;
    }

private:
    mdbw::NodGraph_t Graph(const std::vector<mdbw::Bytes_t>& records,
                           const std::vector<mdbw::Bytes_t>& block_records,
                           const std::vector<mdbw::Bytes_t>& nod_records, bool lanes)
    {
        mdbw::NodGraph_t g;
        for (const mdbw::Bytes_t& r : nod_records)
            g.nod_restr.insert(g.nod_restr.end(), r.begin(), r.end());
        mdbw::NodBlock2_t b;
        b.flags = 8u << 2;
        // The order must follow the enum A, B, C, V, as nodes are addressed by position.
        for (const auto& [lat, lon] : {std::pair{0, 0}, {0x40, 0}, {0x80, 0x40}, {0x80, 0}})
        {
            mdbw::NodNode2_t n;
            n.lat = lat << 8;
            n.lon = lon << 8;
            b.nodes.push_back(n);
        }
        std::vector<mdbw::NodLink2_t> links(4);
        for (std::uint32_t i = 0; i < 4; ++i)
            links[i].ref = 1000 + i;
        mdbw::NodPutLinks2(b, links, false);
        mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
        mdbw::Bytes_t area;
        std::vector<std::uint32_t> offsets;
        for (const mdbw::Bytes_t& r : records)
        {
            // Taken before the record is appended, so it is where the record starts: two records
            // of 12 bytes give 0 and 12, and the area ends at 24.
            offsets.push_back(static_cast<std::uint32_t>(area.size()));
            area.insert(area.end(), r.begin(), r.end());
        }
        // Offsets up to 255 fit one byte; from an area of 256 bytes on they take two.
        b.restr_width = area.size() < 0x100 ? 1 : 2;
        b.restr = area;
        if (lanes || !block_records.empty())
        {
            b.ext_a = b.ext_b = true;
            if (lanes)
                b.ext_d = 2;
        }
        for (const mdbw::Bytes_t& r : block_records)
            b.blk_restr.insert(b.blk_restr.end(), r.begin(), r.end());
        b.blk_restr_width = b.blk_restr.empty() ? 0 : 2;
        g.blocks2 = {b};
        mdbw::NodAdjLists(
            g, {{0, A, 0, B, 0, 0}, {0, B, 0, V, 1, 0}, {0, V, 0, C, 2, 0}, {0, V, 0, A, 3, 0}},
            true, &mLayout);
        // Fetched from g because g.blocks2 holds a copy of b, which later changes to b would not
        // reach.
        mdbw::NodNode2_t& v = g.blocks2[0].nodes[V];
        v.flags |= 0x10;
        const mdbw::Bytes_t list =
            mdbw::RestrOffsets(offsets, static_cast<std::uint32_t>(area.size()));
        // Has to come after NodAdjLists, so that the offsets stand behind V's adjacency list.
        v.tail.insert(v.tail.end(), list.begin(), list.end());
        mdbw::NodGraphSection(g, &mLayout, nullptr);
        return g;
    }

    mdbw::NodGraphLayout_t mLayout;
    std::unique_ptr<NodTestGraph_t> mGraph;
    MDB_rte_node_info_type mInfo{};
    MDB_rte_node_block_type mBlock{};
    std::array<MDB_adj_node_info_type, 8> mAdjs{};
    std::uint32_t mCount = 0, mListPos = 0;
    int mStatus = 1;
};

// Builds a link record without a modifier list. Its nodes are the references handed to the
// Records_t callback, its links the indexes 0 to 3 of the junction's links, not their refs from
// 1000.
inline mdbw::Bytes_t JunctionTestLink(std::uint8_t kind, std::vector<std::uint16_t> nodes,
                                      std::vector<std::uint8_t> links, std::uint16_t sub = 0,
                                      bool both = false, mdbw::Bytes_t tail = {})
{
    mdbw::Restr_t r;
    r.kind = kind;
    r.sub = sub;
    r.nodes = std::move(nodes);
    r.links = std::move(links);
    r.both = both;
    r.tail = std::move(tail);
    return mdbw::LinkRestr(r);
}

// A route map cache that knows one map (the caller's work area, which keeps its files).
class JunctionTestMaps_t
{
public:
    explicit JunctionTestMaps_t(MDB_rte_nod_wa_type* wa)
    {
        mCfg = JunctionTestCfg();
        mCfg.max_maps = 4;
        // Has to agree with the shift by 24 in Id().
        mCfg.node_id_shift = 24;
        // If the heap or the cache cannot be set up, RTE_add_map is skipped and mStatus stays 1.
        if (mdb_create_blk_heap(&mHeap, mBlock.data(), 16 * 1024, 64) == 0 &&
            rte_init_map_cache(&mCache, mBlock.data(), 64 * 1024, &mHeap, 4, 2) == 0)
            mStatus = RTE_add_map(&mCache, &mCfg, wa, &mIndex, false);
    }
    int Status() const { return mStatus; }
    std::int16_t Index() const { return mIndex; }
    RTE_map_cache_type* Cache() { return &mCache; }
    // The search-wide id of a node of the map.
    std::uint32_t Id(std::uint32_t node) const
    {
        // Index 1 and node 0x1234 give 0x01001234. Use it only once Status() is 0, as an index of
        // -1 would fill the top byte with 0xFF.
        return static_cast<std::uint32_t>(mIndex) << 24 | node;
    }

private:
    std::vector<std::uint64_t> mBlock = std::vector<std::uint64_t>(64 * 1024 / 8);
    mdb_blk_heap_wa_type mHeap{};
    RTE_map_cache_type mCache{};
    MDB_rte_cfg_type mCfg{};
    std::int16_t mIndex = -1;
    int mStatus = 1;
};
