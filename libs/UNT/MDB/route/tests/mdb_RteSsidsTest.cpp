#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "UNT/MDB/graph/mdb_RteNod.h"

#include "mapwriter/mdbw_G2s.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

namespace
{
// A G2S file with block 9 of map 5: link 10 from node 20 to node 30, ids 1, 2 and 3.
mdbw::Bytes_t RteSsidsFile()
{
    mdbw::G2sBlock_t b;
    b.map_id = 5;
    b.block_id = 9;
    b.format.id_bits = 40;
    mdbw::G2sAdjacency_t a;
    a.link = 10;
    a.from = 20;
    a.to = 30;
    for (std::uint64_t id = 1; id <= 3; ++id)
    {
        mdbw::G2sEntry_t e;
        e.id = id;
        a.list.entries.push_back(e);
    }
    b.adjacencies.push_back(a);
    mdbw::G2sSpec_t spec;
    spec.blocks = {b};
    return mdbw::G2sFile(spec);
}
} // namespace

TEST(RteSsids, AdjacencyIdsFromTheBlockOfItsStart)
{
    const mdbw::Bytes_t file = RteSsidsFile();
    MDB_g2s_wa_type g2s;
    MDB_g2s_init_wa(&g2s);
    ASSERT_EQ(
        MDB_g2s_open_wa(
            mdbw::OpenMemoryFile(file.data(), static_cast<std::uint32_t>(file.size()), 16), &g2s),
        0);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 5;
    MDB_rte_node_info_type node{};
    node.node_id = 20;
    node.blk_id = 9;
    MDB_adj_node_info_type adj{};
    adj.node_id = 30;
    adj.link_ref = 10;
    adj.adj_flags = 4;
    MDB_g2s_ssid_list_type list{};
    ASSERT_EQ(rte_get_ssids_for_adjacency(&g2s, nullptr, &wa, &node, &adj, true, &list), 0);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list.entries[0].ssid & 0x7FFFFFFFFFFFFFFFull, 1u);

    // An adjacency without a link has no ids: the list is emptied.
    adj.link_ref = 0xFFFFFFFF;
    EXPECT_EQ(rte_get_ssids_for_adjacency(&g2s, nullptr, &wa, &node, &adj, true, &list), 3);
    EXPECT_EQ(list.count, 0);
    // No block for the start.
    node.blk_id = 0xFFFFFFFF;
    EXPECT_EQ(rte_get_ssids_for_adjacency(&g2s, nullptr, &wa, &node, &adj, true, &list), 1);
    // Against the link the far node's block is read: a graph that cannot be read says so.
    adj.adj_flags = 0;
    EXPECT_NE(rte_get_ssids_for_adjacency(&g2s, nullptr, &wa, &node, &adj, true, &list), 0);
    MDB_g2s_close_wa(&g2s);
}
