#pragma once
// A NOD subfile in memory, written by the test NOD writer or given as bytes, opened into a
// routing work area with its own handles; and the block most routing tests start from.

#include "UNT/MDB/graph/mdb_RteNod.h"

#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_TileHost.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Three nodes of one format-2 block, northwards at latitudes 0, 0x40 and 0x80 (or at the
// positions given, latitude and longitude in units of 2^8), and two links, refs 1000 and 1001,
// both of link type 3. The adjacency lists (mdbw::NodAdjLists) decide what the links join.
inline mdbw::NodBlock2_t NodThreeNodeBlock(const std::vector<std::pair<int, int>>& positions = {
                                               {0, 0}, {0x40, 0}, {0x80, 0}})
{
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    for (const auto& [lat, lon] : positions)
    {
        mdbw::NodNode2_t n;
        n.lat = lat << 8;
        n.lon = lon << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(2);
    links[0].ref = 1000;
    links[1].ref = 1001;
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    return b;
}

// A NOD subfile in memory opened into a routing work area with its own handles.
class NodTestGraph_t
{
public:
    explicit NodTestGraph_t(const mdbw::NodGraph_t& graph, std::uint32_t map_id = 7)
    {
        Open(mdbw::NodGraphSubfile(graph, &mLayout).Bytes(0), map_id);
    }
    NodTestGraph_t(const mdbw::Bytes_t& nod, std::uint32_t map_id) { Open(nod, map_id); }
    ~NodTestGraph_t() { MDB_close_rte_nod_work_area(&mWa); }
    int OpenStatus() const { return mOpen; }
    MDB_rte_nod_wa_type* Wa() { return &mWa; }
    MDB_nod_wa_type* Nod() { return &mWa.nod; }
    const mdbw::NodGraphLayout_t& Layout() const { return mLayout; }
    std::uint64_t Reads() const { return mHost->Reads(); }

private:
    void Open(const mdbw::Bytes_t& nod, std::uint32_t map_id)
    {
        mHost = std::make_unique<mdbw::TileHost_t>(
            std::map<std::string, mdbw::Bytes_t>{{"G.NOD", nod}}, false);
        mWa.map_id = map_id;
        mOpen = MDB_open_nod_file(&mWa.nod, "G", mHost->Handle(), nullptr, 0);
        mWa.flags = 2;
    }

    mdbw::NodGraphLayout_t mLayout;
    std::unique_ptr<mdbw::TileHost_t> mHost;
    MDB_rte_nod_wa_type mWa{};
    int mOpen = 1;
};
